#pragma once

#include <QLayout>
#include <QSize>
#include <QString>
#include <QWidget>

// What keeps the window from fitting a screen of 1024 x 700 with a title bar of 32 pixels, at the size
// it opens with or at the smallest its layout allows; empty when it fits.
inline QString TooLargeForASmallScreen(const QWidget* window)
{
    const QSize room(1024, 700 - 32);
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    QString problems;
    if (window->width() > room.width() || window->height() > room.height())
        problems += QStringLiteral("opens %1 x %2; ").arg(window->width()).arg(window->height());
    if (smallest.width() > room.width() || smallest.height() > room.height())
        problems += QStringLiteral("needs at least %1 x %2").arg(smallest.width()).arg(smallest.height());
    return problems;
}
