#include "numberboard.h"

#include "core/geometry.h"
#include "core/picturerules.h"
#include "widgets/numbercell.h"
#include "widgets/uistyle.h"

#include <QPainter>
#include <algorithm>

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
    // Two-digit labels stay whole in small cells, as with many columns.
    painter.setFont(FittingLabelFont(font(), s, m_pool));
    for (int n = 1; n <= m_pool; ++n) {
        TNumberCellLook look;
        look.fill = TamraBoard::IsDrawn(n, m_winning) ? TamraStyle::Yellow : QColor(Qt::white);
        const bool isSelected = TamraBoard::IsSelected(n, selected);
        look.label = isSelected ? blue : TamraStyle::Grey;
        if (isSelected)
            look.rays = QPen(blue, 4, Qt::SolidLine, Qt::RoundCap);
        PaintNumberCell(painter, TamraGeometry::BoardCellRect(n, s, m_cols), n, look);
    }
}
