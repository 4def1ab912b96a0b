#include "numbercell.h"

#include "core/picturerules.h"
#include "uistyle.h"

#include <QFontMetrics>
#include <QPainter>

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
