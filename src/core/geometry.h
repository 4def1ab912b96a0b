#pragma once

#include <QRect>

// Cell geometry of the number board and the number grid picker; shared by painting and hit-testing.
namespace TamraGeometry {

// Board: min(round((W - cols) / cols), round(H / (pool / cols + 1))), halves to even.
int BoardCellSize(int width, int height, int pool, int cols);
// Grid picker: min(round(H / (pool / cols + 1)), round((W - cols) / cols)); the same terms.
int GridCellSize(int width, int height, int pool, int cols);
// The board never gets cells smaller than this: below it the labels would have to shrink past reading.
constexpr int BoardMinimumCellSize = 20;
// The narrowest board whose cells are BoardMinimumCellSize wide (0 without columns).
int BoardMinimumWidth(int cols);
// The board's cell of number n: Left = column * s + 1, Top = row * s + 1, s wide and high.
QRect BoardCellRect(int number, int cellSize, int cols);
// The picker's cell of number n: from column * s + 1 to column * s + s + 1 (exclusive).
QRect GridCellRect(int number, int cellSize, int cols);
// The picker's number under (x, y), or 0 when none (outside, beyond pool, or a cell size below 1).
int GridNumberAt(int x, int y, int cellSize, int cols, int pool);

} // namespace TamraGeometry
