#include "numberboard.h"

#include "core/conversions.h"
#include "core/geometry.h"
#include "core/numberformat.h"
#include "widgets/uistyle.h"

#include <QPainter>
#include <algorithm>

namespace TamraBoard {

QStringList SelectedNumbers(const QString& selectedCombination)
{
    QStringList numbers = SplitCommaText(selectedCombination);
    numbers.sort();
    return numbers;
}

bool IsDrawn(int number, const QString& winning)
{
    return winning.contains(FormatTwoDigits(number));
}

bool IsSelected(int number, const QStringList& selectedNumbers)
{
    return selectedNumbers.contains(FormatTwoDigits(number));
}

QRect LabelRect(const QRect& cell, int textWidth, int textHeight)
{
    // C++ division truncates towards zero, as the insets need for labels wider than the cell.
    const int dx = (cell.width() - textWidth) / 2;
    const int dy = (cell.height() - textHeight) / 2;
    return {cell.left() + dx, cell.top() + dy, textWidth, textHeight};
}

QString Description(int pool, const QString& winning, const QString& selectedCombination)
{
    const QStringList selected = SelectedNumbers(selectedCombination);
    QStringList drawnTexts;
    QStringList selectedTexts;
    for (int n = 1; n <= pool; ++n) {
        if (IsDrawn(n, winning))
            drawnTexts << FormatTwoDigits(n);
        if (IsSelected(n, selected))
            selectedTexts << FormatTwoDigits(n);
    }
    const auto part = [](const QStringList& texts) {
        return texts.isEmpty() ? QStringLiteral("none") : texts.join(", ");
    };
    return QString("Drawn: %1. Selected: %2.").arg(part(drawnTexts), part(selectedTexts));
}

} // namespace TamraBoard

TNumberBoard::TNumberBoard(QWidget* parent) : QWidget(parent)
{
    setFont(TamraStyle::PixelFont("Verdana", 13, true));
    setAccessibleName("Number board");
    setAccessibleDescription(TamraBoard::Description(m_pool, m_winning, m_selected));
    setFocusPolicy(Qt::NoFocus);
}

void TNumberBoard::setBoard(int pool, int cols, const QString& winning, const QString& selectedCombination)
{
    m_pool = pool;
    m_cols = cols;
    m_winning = winning;
    m_selected = selectedCombination;
    setAccessibleDescription(TamraBoard::Description(m_pool, m_winning, m_selected));
    update();
}

void TNumberBoard::paintEvent(QPaintEvent*)
{
    // A column count below 1 can only come from a hand-edited configuration; there is no grid then.
    if (m_pool < 1 || m_cols < 1)
        return;
    const int s = TamraGeometry::BoardCellSize(width(), height(), m_pool, m_cols);
    if (s < 1)
        return;

    const QStringList selected = TamraBoard::SelectedNumbers(m_selected);
    const QColor blue(0, 0, 255);
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int th = metrics.height();

    for (int n = 1; n <= m_pool; ++n) {
        const QRect cell = TamraGeometry::BoardCellRect(n, s, m_cols);
        const QColor fill = TamraBoard::IsDrawn(n, m_winning) ? TamraStyle::Yellow : QColor(Qt::white);
        painter.fillRect(cell, fill);

        const QString label = QString::number(n);
        const QRect box = TamraBoard::LabelRect(cell, metrics.horizontalAdvance(label), th);
        const bool isSelected = TamraBoard::IsSelected(n, selected);
        painter.setPen(isSelected ? blue : TamraStyle::Grey);
        painter.setClipRect(cell);
        painter.drawText(QPoint(box.left(), box.top() + metrics.ascent()), label);
        painter.setClipping(false);

        if (isSelected) {
            // Corners as exclusive right/bottom coordinates, the way the cell is measured.
            const int right = cell.left() + s;
            const int bottom = cell.top() + s;
            const int labelRight = box.left() + box.width();
            const int labelBottom = box.top() + box.height();
            painter.setPen(QPen(blue, 4, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(cell.left(), cell.top(), box.left(), box.top());
            painter.drawLine(right, cell.top(), labelRight, box.top());
            painter.drawLine(right, bottom, labelRight, labelBottom);
            painter.drawLine(cell.left(), bottom, box.left(), labelBottom);
        }

        painter.setPen(QPen(TamraStyle::Grey, 1));
        painter.setBrush(Qt::NoBrush);
        // One pixel in from the exclusive edges, so the outline lies on the cell's own pixels.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}
