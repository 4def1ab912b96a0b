#include "core/geometry.h"

#include <QtTest>

using namespace TamraGeometry;

class TestGeometry : public QObject
{
    Q_OBJECT

private slots:
    void cellSize_data();
    void cellSize();
    void cellRect_data();
    void cellRect();
    void numberAt_data();
    void numberAt();
    void everyCellHitsItsNumber_data();
    void boardMinimumWidthGivesTheMinimumCell_data();
    void boardMinimumWidthGivesTheMinimumCell();
    void everyCellHitsItsNumber();
};

void TestGeometry::cellSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("size");

    QTest::newRow("board wide: height limits") << 185 << 547 << 39 << 3 << 39;
    QTest::newRow("board narrow: width limits") << 100 << 547 << 39 << 3 << 32;
    QTest::newRow("picker design size") << 273 << 448 << 39 << 3 << 32;
    QTest::newRow("width half rounds to even below") << 7 << 1000 << 10 << 2 << 2;
    QTest::newRow("width half rounds to even above") << 9 << 1000 << 10 << 2 << 4;
    QTest::newRow("height half rounds to even below") << 1000 << 5 << 2 << 2 << 2;
    QTest::newRow("height half rounds to even above") << 1000 << 7 << 2 << 2 << 4;
    // 49 / 2 + 1 is 25.5, not 25: 540 / 25.5 rounds to 21, 540 / 25 would give 22.
    QTest::newRow("pool over columns is a real division") << 1000 << 540 << 49 << 2 << 21;
    QTest::newRow("one column") << 50 << 1000 << 10 << 1 << 49;
    QTest::newRow("narrower than the columns") << 2 << 500 << 39 << 3 << 0;
    QTest::newRow("no columns") << 273 << 448 << 39 << 0 << 0;
}

void TestGeometry::cellSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pool);
    QFETCH(int, cols);
    QFETCH(int, size);
    QCOMPARE(BoardCellSize(width, height, pool, cols), size);
    QCOMPARE(GridCellSize(width, height, pool, cols), size);
}

void TestGeometry::cellRect_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("first cell one pixel in") << 1 << 32 << 3 << QRect(1, 1, 32, 32);
    QTest::newRow("last column of first row") << 3 << 32 << 3 << QRect(65, 1, 32, 32);
    QTest::newRow("wraps to second row") << 4 << 32 << 3 << QRect(1, 33, 32, 32);
    QTest::newRow("partial last row") << 39 << 32 << 3 << QRect(65, 385, 32, 32);
    QTest::newRow("2 columns: 49 is alone on row 25") << 49 << 20 << 2 << QRect(1, 481, 20, 20);
    QTest::newRow("one column") << 5 << 10 << 1 << QRect(1, 41, 10, 10);
}

void TestGeometry::cellRect()
{
    QFETCH(int, number);
    QFETCH(int, cellSize);
    QFETCH(int, cols);
    QFETCH(QRect, rect);
    QCOMPARE(BoardCellRect(number, cellSize, cols), rect);
    QCOMPARE(GridCellRect(number, cellSize, cols), rect);
}

void TestGeometry::numberAt_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("number");

    QTest::newRow("top-left corner") << 0 << 0 << 32 << 3 << 39 << 1;
    QTest::newRow("second column") << 32 << 0 << 32 << 3 << 39 << 2;
    QTest::newRow("last pixel of the grid width") << 95 << 31 << 32 << 3 << 39 << 3;
    QTest::newRow("right of the grid") << 96 << 0 << 32 << 3 << 39 << 0;
    QTest::newRow("second row") << 5 << 32 << 32 << 3 << 39 << 4;
    QTest::newRow("last number") << 70 << 12 * 32 + 5 << 32 << 3 << 39 << 39;
    QTest::newRow("below the last number") << 5 << 13 * 32 << 32 << 3 << 39 << 0;
    QTest::newRow("2 columns: 49 on row 25") << 3 << 24 * 20 << 20 << 2 << 49 << 49;
    QTest::newRow("2 columns: empty cell beside 49") << 25 << 24 * 20 << 20 << 2 << 49 << 0;
    QTest::newRow("left of the grid") << -5 << 5 << 32 << 3 << 39 << 0;
    QTest::newRow("above the grid") << 5 << -5 << 32 << 3 << 39 << 0;
    QTest::newRow("cell size 0") << 0 << 0 << 0 << 3 << 39 << 0;
    QTest::newRow("negative cell size") << 0 << 0 << -1 << 3 << 39 << 0;
}

void TestGeometry::numberAt()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, cellSize);
    QFETCH(int, cols);
    QFETCH(int, pool);
    QFETCH(int, number);
    QCOMPARE(GridNumberAt(x, y, cellSize, cols, pool), number);
}

void TestGeometry::everyCellHitsItsNumber_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("cols");

    QTest::newRow("picker design size") << 273 << 448 << 39 << 3;
    QTest::newRow("2 columns of 49, wider than tall") << 900 << 300 << 49 << 2;
    QTest::newRow("9 columns of 99") << 400 << 500 << 99 << 9;
}

// Painting and picking share the geometry: the cell painted for n must be the cell that picks n.
void TestGeometry::everyCellHitsItsNumber()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, pool);
    QFETCH(int, cols);

    const int s = GridCellSize(width, height, pool, cols);
    QVERIFY(s > 0);
    for (int n = 1; n <= pool; ++n) {
        const QRect rect = GridCellRect(n, s, cols);
        // The rectangle starts one pixel in, so its hit area is offset by one from the painted cell.
        QCOMPARE(GridNumberAt(rect.left() - 1, rect.top() - 1, s, cols, pool), n);
        QCOMPARE(GridNumberAt(rect.right() - 1, rect.bottom() - 1, s, cols, pool), n);
    }
}

void TestGeometry::boardMinimumWidthGivesTheMinimumCell_data()
{
    QTest::addColumn<int>("cols");
    for (int cols = 1; cols <= 9; ++cols)
        QTest::newRow(qPrintable(QString("%1 columns").arg(cols))) << cols;
}

// At its minimum width the board's cells are the minimum size, one pixel less and they are smaller.
void TestGeometry::boardMinimumWidthGivesTheMinimumCell()
{
    QFETCH(int, cols);
    const int width = BoardMinimumWidth(cols);
    QCOMPARE(BoardCellSize(width, 2000, 49, cols), BoardMinimumCellSize);
    QVERIFY(BoardCellSize(width - cols, 2000, 49, cols) < BoardMinimumCellSize);
}

QTEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
