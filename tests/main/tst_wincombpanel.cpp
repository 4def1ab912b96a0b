#include "main/wincombpanel.h"

#include <QSignalSpy>
#include <QtTest>

using TTiles = QList<TWinCombTile>;

namespace {

// Tile n - 1 filled in a colour of its own, so the picture tells which tile stands where.
QColor TileColour(int tile)
{
    return QColor::fromHsv((tile * 37) % 360, 255, 200);
}

QList<QPixmap> ColouredTiles(int count)
{
    QList<QPixmap> tiles;
    for (int t = 0; t < count; ++t) {
        QPixmap tile(18, 18);
        tile.fill(TileColour(t));
        tiles << tile;
    }
    return tiles;
}

} // namespace

class TestWinCombPanel : public QObject
{
    Q_OBJECT

private slots:
    void placements_data()
    {
        QTest::addColumn<QString>("winning");
        QTest::addColumn<TTiles>("tiles");
        QTest::newRow("text order, not sorted") << "07,03,25" << TTiles{{1, 6}, {19, 2}, {37, 24}};
        QTest::newRow("highest and lowest of the pool") << "01,39" << TTiles{{1, 0}, {19, 38}};
        QTest::newRow("number beyond the pool keeps its empty slot") << "01,45,03" << TTiles{{1, 0}, {37, 2}};
        QTest::newRow("zero and text items skipped") << "00,xx,05" << TTiles{{37, 4}};
        QTest::newRow("no winning numbers") << "" << TTiles{};
    }
    void placements()
    {
        QFETCH(QString, winning);
        QFETCH(TTiles, tiles);
        QCOMPARE(WinCombTiles(winning, 39), tiles);
    }

    void paintsTilesSideBySide()
    {
        TWinCombPanel panel;
        panel.resize(7 * 18 + 1, 18);
        panel.setTiles(ColouredTiles(39));
        panel.setWinning("25,03,45,07");
        QImage image(panel.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        panel.render(&image, {}, {}, QWidget::DrawChildren);

        QCOMPARE(image.pixel(0, 9), QColor(Qt::white).rgb());
        QCOMPARE(image.pixel(1, 0), TileColour(24).rgb());
        QCOMPARE(image.pixel(18, 17), TileColour(24).rgb());
        QCOMPARE(image.pixel(19, 9), TileColour(2).rgb());
        QCOMPARE(image.pixel(37 + 9, 9), QColor(Qt::white).rgb()); // 45 is not in the pool
        QCOMPARE(image.pixel(55, 9), TileColour(6).rgb());
        QCOMPARE(image.pixel(73 + 9, 9), QColor(Qt::white).rgb());
        QCOMPARE(panel.accessibleDescription(), QString("25, 03, 45, 07"));
    }

    void doubleClickIsReported()
    {
        TWinCombPanel panel;
        panel.resize(127, 18);
        QSignalSpy spy(&panel, &TWinCombPanel::doubleClicked);
        QTest::mouseDClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestWinCombPanel)
#include "tst_wincombpanel.moc"
