#pragma once

#include <QColor>
#include <QPen>
#include <QRect>

class QPainter;

// How one number cell of the board or of the grid picker looks.
struct TNumberCellLook
{
    QColor fill;
    QColor label;
    // The pen of the four corner rays that mark a cell; none with Qt::NoPen.
    QPen rays = QPen(Qt::NoPen);
};

// Fills the cell, draws its number centred and clipped to the cell, then the rays (not clipped) and a
// grey outline on the cell's own pixels, its right and bottom edges being exclusive.
void PaintNumberCell(QPainter& painter, const QRect& cell, int number, const TNumberCellLook& look);

class QFont;
// The font, at its own size or smaller, in which every label from 1 to pool fits its cell of cellSize.
QFont FittingLabelFont(const QFont& font, int cellSize, int pool);
