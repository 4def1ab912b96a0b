#include "widgets/uistyle.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

// The 18 x 18 tiles of the winning-numbers strip and of the predictions view.
class TestNumberTile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TamraStyle::InstallFontSubstitutes(); }

    void outlinedOnAllFourSidesWithTheFillInside_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QRgb>("inside");
        QTest::newRow("yellow, one digit") << 7 << TamraStyle::Yellow << qRgb(255, 255, 0);
        QTest::newRow("silver, two digits") << 39 << QColor(192, 192, 192) << qRgb(192, 192, 192);
        QTest::newRow("white is transparent") << 49 << QColor(Qt::white) << qRgba(0, 0, 0, 0);
    }

    void outlinedOnAllFourSidesWithTheFillInside()
    {
        QFETCH(int, number);
        QFETCH(QColor, fill);
        QFETCH(QRgb, inside);

        const QImage tile = MakeNumberTile(number, fill).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(tile.size(), QSize(18, 18));
        const QRgb black = qRgb(0, 0, 0);
        const QRgb clear = qRgba(0, 0, 0, 0);
        // The rectangle ends before (18, 18): its outline runs on rows and columns 0 and 17, and the
        // small corner ellipses leave the four corner pixels out.
        for (int i = 1; i <= 16; ++i) {
            QCOMPARE(tile.pixel(i, 0), black);
            QCOMPARE(tile.pixel(i, 17), black);
            QCOMPARE(tile.pixel(0, i), black);
            QCOMPARE(tile.pixel(17, i), black);
        }
        for (const QPoint corner : {QPoint(0, 0), QPoint(17, 0), QPoint(0, 17), QPoint(17, 17)})
            QCOMPARE(tile.pixel(corner), clear);
        QCOMPARE(tile.pixel(1, 1), inside);
        QCOMPARE(tile.pixel(16, 16), inside);

        int numberPixels = 0;
        for (int y = 1; y <= 16; ++y)
            for (int x = 1; x <= 16; ++x)
                numberPixels += tile.pixel(x, y) != inside ? 1 : 0;
        QVERIFY(numberPixels > 0);
    }
};

QTEST_MAIN(TestNumberTile)
#include "tst_numbertile.moc"
