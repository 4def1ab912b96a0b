#include "numbercell.h"

#include "core/picturerules.h"
#include "uistyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

void PaintNumberCell(QPainter& painter, const QRect& cell, int number, const TNumberCellLook& look)
{
    painter.fillRect(cell, look.fill);

    const QFontMetrics metrics(painter.font());
    const QString label = QString::number(number);
    const QRect box = TamraBoard::LabelRect(cell, metrics.horizontalAdvance(label), metrics.height());
    painter.setPen(look.label);
    painter.setClipRect(cell);
    painter.drawText(QPoint(box.left(), box.top() + metrics.ascent()), label);
    painter.setClipping(false);

    if (look.rays.style() != Qt::NoPen) {
        painter.setPen(look.rays);
        for (const QLine& ray : TamraBoard::CornerRays(cell, box))
            painter.drawLine(ray);
    }

    painter.setPen(QPen(TamraStyle::Grey, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

QFont FittingLabelFont(const QFont& font, int cellSize, int pool)
{
    constexpr int MinimumPixels = 6;
    QFont fitted = font;
    const int design = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    fitted.setPixelSize(TamraBoard::FittingLabelPixels(cellSize, design, MinimumPixels, [&](int pixels) {
        QFont sized = font;
        sized.setPixelSize(pixels);
        const QFontMetrics metrics(sized);
        int widest = 0;
        // Digits need not be of one width in every family.
        for (int n = 1; n <= pool; ++n) {
            const QString label = QString::number(n);
            widest =
                std::max({widest, metrics.horizontalAdvance(label), metrics.boundingRect(label).width()});
        }
        return QSize(widest, metrics.height());
    }));
    return fitted;
}
