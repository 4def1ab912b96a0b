#include "geometry.h"

#include "numberformat.h"

namespace TamraGeometry {

namespace {

int CellSize(int width, int height, int pool, int cols)
{
    // A column count below 1 can only come from a hand-edited file; there is no grid to lay out.
    if (cols < 1)
        return 0;
    const long double byWidth = static_cast<long double>(width - cols) / cols;
    const long double byHeight = height / (static_cast<long double>(pool) / cols + 1);
    return int(qMin(RoundHalfEven(byWidth), RoundHalfEven(byHeight)));
}

QRect CellRect(int number, int cellSize, int cols)
{
    if (cols < 1 || number < 1)
        return QRect();
    const int index = number - 1;
    const int column = index % cols;
    const int row = index / cols;
    return QRect(column * cellSize + 1, row * cellSize + 1, cellSize, cellSize);
}

} // namespace

int BoardCellSize(int width, int height, int pool, int cols)
{
    return CellSize(width, height, pool, cols);
}

int BoardMinimumWidth(int cols)
{
    // (W - cols) / cols must reach the minimum: W = cols * (minimum + 1).
    return cols < 1 ? 0 : cols * (BoardMinimumCellSize + 1);
}

int GridCellSize(int width, int height, int pool, int cols)
{
    return CellSize(width, height, pool, cols);
}

QRect BoardCellRect(int number, int cellSize, int cols)
{
    return CellRect(number, cellSize, cols);
}

QRect GridCellRect(int number, int cellSize, int cols)
{
    return CellRect(number, cellSize, cols);
}

int GridNumberAt(int x, int y, int cellSize, int cols, int pool)
{
    // Negative coordinates arrive while the mouse is grabbed outside the grid; truncating division
    // would put them into the first row or column.
    if (cellSize < 1 || cols < 1 || x < 0 || y < 0)
        return 0;
    if (qint64(x) >= qint64(cellSize) * cols)
        return 0;
    const qint64 number = qint64(cols) * (y / cellSize) + x / cellSize + 1;
    return number <= pool ? int(number) : 0;
}

} // namespace TamraGeometry
