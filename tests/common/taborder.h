#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

// Starts on the first of order and presses Tab once per entry; gives the object names of the widgets the
// focus visits, for comparing with ObjectNames(order). A focus in a control's inner editor counts as the
// control.
inline QStringList VisitedByTab(const QList<QWidget*>& order)
{
    order.first()->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (qsizetype step = 0; step < order.size(); ++step) {
        QWidget* focus = QApplication::focusWidget();
        while (focus && !order.contains(focus))
            focus = focus->parentWidget();
        visited << (focus ? focus->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return visited;
}

inline QStringList ObjectNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << (widget ? widget->objectName() : QStringLiteral("(missing)"));
    return names;
}
