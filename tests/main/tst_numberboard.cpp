#include "common/pixels.h"
#include "common/windowfixture.h"
#include "core/geometry.h"
#include "main/numberboard.h"
#include "widgets/uistyle.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

const QRgb Green = TamraStyle::MoneyGreen.rgb();
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Grey = qRgb(128, 128, 128);

struct TBoardPicture
{
    QImage image;
    QFont font;
};

// The board painted over the panel's money green, the way the main window shows it.
TBoardPicture Paint(int width, int height, int pool, int cols, const QString& winning,
                    const QString& selected)
{
    TNumberBoard board;
    board.resize(width, height);
    board.setBoard(pool, cols, winning, selected);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(TamraStyle::MoneyGreen);
    board.render(&image, {}, {}, QWidget::DrawChildren);
    return {image, board.font()};
}

// The cell of number n (1-based) with its size s: first cell at (1, 1), neighbours s apart.
QRect Cell(int n, int s, int cols)
{
    const int i = n - 1;
    return {(i % cols) * s + 1, (i / cols) * s + 1, s, s};
}

QRect Label(const QFont& font, int n, const QRect& cell)
{
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(QString::number(n));
    const int th = metrics.height();
    return {cell.left() + (cell.width() - tw) / 2, cell.top() + (cell.height() - th) / 2, tw, th};
}

} // namespace

class TestNumberBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TamraStyle::InstallFontSubstitutes(); }

    void cellSizeFromBothTerms_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cell");
        QTest::newRow("tall narrow board: height term 39") << 185 << 547 << 39;
        QTest::newRow("narrower board: width term 32") << 100 << 547 << 32;
        QTest::newRow("short board: height term 13") << 185 << 182 << 13;
    }
    void cellSizeFromBothTerms()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, cell);
        const TBoardPicture picture = Paint(width, height, 39, 3, {}, {});
        const QImage& image = picture.image;

        // The grid's outer outline lies on the last pixels of the cells, and the panel shows beyond it.
        QCOMPARE(image.pixel(1, 1), Grey);
        QCOMPARE(image.pixel(3 * cell, 1), Grey);
        QCOMPARE(image.pixel(3 * cell + 1, cell / 2), Green);
        QCOMPARE(image.pixel(cell / 2, 13 * cell), Grey);
        QCOMPARE(image.pixel(cell / 2, 13 * cell + 1), Green);
        QCOMPARE(image.pixel(0, 0), Green);
        // Neighbouring cells: number 2 starts right after the outline of number 1.
        QCOMPARE(image.pixel(cell, cell / 2), Grey);
        QCOMPARE(image.pixel(cell + 1, cell / 2), Grey);
        QCOMPARE(image.pixel(cell + 2, 2), qRgb(255, 255, 255));
    }

    void fillsAndMarks()
    {
        const int s = 39;
        const TBoardPicture picture = Paint(185, 547, 39, 3, "01,03,07,11,14,25,39", "03,05,12");
        const QImage& image = picture.image;
        const auto inside = [&](int n) { return Cell(n, s, 3).topLeft() + QPoint(s / 2, 3); };

        QCOMPARE(image.pixel(inside(1)), TamraStyle::Yellow.rgb()); // drawn only
        QCOMPARE(image.pixel(inside(2)), qRgb(255, 255, 255));      // neither
        QCOMPARE(image.pixel(inside(3)), TamraStyle::Yellow.rgb()); // drawn and selected
        QCOMPARE(image.pixel(inside(5)), qRgb(255, 255, 255));      // selected only

        for (int n : {3, 5, 12}) {
            const QRect cell = Cell(n, s, 3);
            const QRect label = Label(picture.font, n, cell);
            // Inside the box, clear of where the rays end at its corners.
            QVERIFY2(CountPixels(image, label.adjusted(3, 3, -3, -3), Blue) > 0,
                     qPrintable(QString("label %1 not blue").arg(n)));
            // Each ray runs from a corner of the cell to the matching corner of the label's box.
            const QPoint right(cell.left() + s, cell.top());
            const QPoint bottomRight(cell.left() + s, cell.top() + s);
            const QPoint bottomLeft(cell.left(), cell.top() + s);
            const QList<QPair<QPoint, QPoint>> rays{
                {cell.topLeft(), label.topLeft()},
                {right, QPoint(label.left() + label.width(), label.top())},
                {bottomRight, QPoint(label.left() + label.width(), label.top() + label.height())},
                {bottomLeft, QPoint(label.left(), label.top() + label.height())}};
            for (const auto& [from, to] : rays) {
                const QPoint middle = (from + to) / 2;
                QVERIFY2(image.pixel(middle) == Blue,
                         qPrintable(QString("no ray of %1 at %2,%3").arg(n).arg(middle.x()).arg(middle.y())));
            }
        }
        for (int n : {1, 2, 7, 39}) {
            const QRect cell = Cell(n, s, 3);
            // Rays of a selected neighbour may reach a pixel or two over the shared corner.
            QCOMPARE(CountPixels(image, cell.adjusted(3, 3, -3, -3), Blue), 0);
            QVERIFY(CountPixels(image, Label(picture.font, n, cell), Grey) > 0);
        }
    }

    void noSelectionNoBlue()
    {
        const TBoardPicture picture = Paint(185, 547, 39, 3, "01,03", {});
        QCOMPARE(CountPixels(picture.image, picture.image.rect(), Blue), 0);
    }

    void paintsNothing_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cols");
        QTest::newRow("board narrower than the columns") << 2 << 3;
        QTest::newRow("board of width 0") << 0 << 3;
        QTest::newRow("no columns") << 185 << 0;
    }
    void paintsNothing()
    {
        QFETCH(int, width);
        QFETCH(int, cols);
        const TBoardPicture picture = Paint(qMax(width, 1), 547, 39, cols, "01,02", "01,02");
        QCOMPARE(CountPixels(picture.image, picture.image.rect(), Green),
                 picture.image.width() * picture.image.height());
    }

    void lastRowPartlyFilled()
    {
        // 10 numbers in 3 columns: number 10 alone in the fourth row; the width term gives 61.
        const int s = 61;
        const QImage image = Paint(185, 547, 10, 3, {}, {}).image;
        QCOMPARE(image.pixel(Cell(10, s, 3).topLeft() + QPoint(3, 3)), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(Cell(11, s, 3).center()), Green);
        QCOMPARE(image.pixel(Cell(12, s, 3).center()), Green);
        QCOMPARE(image.pixel(Cell(13, s, 3).center()), Green);
    }

    void labelsClippedToTheirCell()
    {
        // A short board: cells of 10 pixels, narrower than "39" in the board font.
        const int s = 10;
        const TBoardPicture picture = Paint(185, 140, 39, 3, {}, {});
        const QRect cell = Cell(39, s, 3);
        QVERIFY(Label(picture.font, 39, cell).width() > s);
        const QRect beyond(cell.left() + s, cell.top() + 2, 8, s - 4);
        QCOMPARE(CountPixels(picture.image, beyond, Green), beyond.width() * beyond.height());
    }

    // In the window, with seven columns, whatever the stored board width and the window size: every cell
    // is at least the readable minimum, holds its label, and no label reaches the cell's frame (the ring
    // of pixels just inside the frame keeps the fill).
    void sevenColumnsNeverOverlapInTheWindow_data()
    {
        QTest::addColumn<int>("storedBoardWidth");
        QTest::addColumn<QSize>("windowSize");
        QTest::newRow("the default board width, the smallest window") << 100 << QSize(700, 620);
        QTest::newRow("the default board width, a 1024 x 700 screen") << 100 << QSize(1024, 700);
        QTest::newRow("a board width of 0 from a hand-edited file") << 0 << QSize(1024, 700);
        QTest::newRow("a wide board, a large window") << 400 << QSize(1600, 1000);
    }
    void sevenColumnsNeverOverlapInTheWindow()
    {
        QFETCH(int, storedBoardWidth);
        QFETCH(QSize, windowSize);
        TWindowFixture fixture;
        QByteArray config = "[A]\r\nGuess=6\r\nPool=49\r\nOrUp=3\r\nTable cols=7\r\nPanel right width=" +
                            QByteArray::number(storedBoardWidth) + "\r\nhistory=2\r\n";
        for (int n = 1; n <= 49; ++n)
            config += "p " + QByteArray::number(n) + "=0.0" + QByteArray::number(n % 9 + 1) + "\r\n";
        fixture.writeDataFile("tamra.conf",
                              config + "[A-Hist]\r\n2=01,02,03,04,05,06\r\n1=07,08,09,10,11,12\r\n");
        const auto window = fixture.startWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->resize(windowSize);
        auto* board = window->findChild<TNumberBoard*>();
        QTRY_COMPARE(window->size(), windowSize);
        QCOMPARE(board->cols(), 7);

        const int s = TamraGeometry::BoardCellSize(board->width(), board->height(), 49, 7);
        QVERIFY2(s >= TamraGeometry::BoardMinimumCellSize, qPrintable(QString("cells of %1 pixels").arg(s)));
        const QImage image = board->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int n = 1; n <= 49; ++n) {
            const QRect cell = Cell(n, s, 7);
            const QRect inside = cell.adjusted(1, 1, -1, -1);
            const QRect ring = inside.adjusted(0, 0, -1, -1);
            // White, or yellow for the numbers of the newest draw.
            const QRgb fill = image.pixel(ring.topLeft());
            QVERIFY(fill == qRgb(255, 255, 255) || fill == TamraStyle::Yellow.rgb());
            int touching = 0;
            for (int x = ring.left(); x <= ring.right(); ++x)
                touching += (image.pixel(x, ring.top()) != fill) + (image.pixel(x, ring.bottom()) != fill);
            for (int y = ring.top(); y <= ring.bottom(); ++y)
                touching += (image.pixel(ring.left(), y) != fill) + (image.pixel(ring.right(), y) != fill);
            QVERIFY2(touching == 0,
                     qPrintable(QString("number %1 reaches its frame in %2 pixels").arg(n).arg(touching)));
            const QRect label = inside.adjusted(1, 1, -2, -2);
            QVERIFY2(CountPixels(image, label, fill) < label.width() * label.height(),
                     qPrintable(QString("number %1 shows no label").arg(n)));
        }
    }

    void accessibleDescription()
    {
        TNumberBoard board;
        QCOMPARE(board.accessibleName(), QString("Number board"));
        board.setBoard(39, 3, "01,03,07", "05,12");
        QCOMPARE(board.accessibleDescription(), QString("Drawn: 01, 03, 07. Selected: 05, 12."));
        board.setBoard(39, 3, {}, {});
        QCOMPARE(board.accessibleDescription(), QString("Drawn: none. Selected: none."));
    }
};

QTEST_MAIN(TestNumberBoard)
#include "tst_numberboard.moc"
