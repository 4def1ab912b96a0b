#include "core/picturerules.h"
#include "core/systemsettings.h"

#include <QTest>

using TTiles = QList<TWinCombTile>;
using TRays = QList<QLine>;

// The rules that the board, the grid picker, the list rows and the winning-numbers strip paint by.
class TestPictureRules : public QObject
{
    Q_OBJECT

private slots:
    void decisions_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("winning");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<bool>("isSelected");
        QTest::newRow("drawn and selected") << 7 << "01,07,39"
                                            << "02,07" << true << true;
        QTest::newRow("two-digit text does not match across a comma") << 1 << "10,11"
                                                                      << "10,11" << false << false;
        QTest::newRow("no winning numbers, no selection") << 5 << ""
                                                          << "" << false << false;
        QTest::newRow("selection with blanks after commas") << 12 << ""
                                                            << "05, 12" << false << true;
    }
    void decisions()
    {
        QFETCH(int, number);
        QFETCH(QString, winning);
        QFETCH(QString, selected);
        QFETCH(bool, drawn);
        QFETCH(bool, isSelected);
        QCOMPARE(TamraBoard::IsDrawn(number, winning), drawn);
        QCOMPARE(TamraBoard::IsSelected(number, TamraBoard::SelectedNumbers(selected)), isSelected);
    }

    void labelRect_data()
    {
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("textHeight");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("centred, odd remainder rounds down") << 39 << 16 << 16 << QPoint(1 + 11, 1 + 11);
        QTest::newRow("wider than the cell truncates towards zero") << 10 << 17 << 16 << QPoint(1 - 3, 1 - 3);
    }
    void labelRect()
    {
        QFETCH(int, cellSize);
        QFETCH(int, textWidth);
        QFETCH(int, textHeight);
        QFETCH(QPoint, topLeft);
        const QRect box = TamraBoard::LabelRect(QRect(1, 1, cellSize, cellSize), textWidth, textHeight);
        QCOMPARE(box.topLeft(), topLeft);
        QCOMPARE(box.size(), QSize(textWidth, textHeight));
    }

    // A stand-in measure: labels as wide as 1.4 times the pixel size and as high as 1.2 times.
    void fittingLabelPixels_data()
    {
        QTest::addColumn<int>("cellSize");
        QTest::addColumn<int>("pixels");
        QTest::newRow("a roomy cell keeps the design size") << 40 << 13;
        QTest::newRow("just room for the design size: 18 wide in 18 pixels") << 22 << 13;
        QTest::newRow("one pixel less shrinks it") << 21 << 12;
        QTest::newRow("the board's smallest cell") << 20 << 12;
        QTest::newRow("seven columns in a narrow panel") << 13 << 7;
        QTest::newRow("too small for any size: the minimum, clipped") << 8 << 6;
        QTest::newRow("no cell at all") << 0 << 6;
    }
    void fittingLabelPixels()
    {
        QFETCH(int, cellSize);
        QFETCH(int, pixels);
        const auto measure = [](int size) { return QSize(size * 14 / 10, size * 12 / 10); };
        QCOMPARE(TamraBoard::FittingLabelPixels(cellSize, 13, 6, measure), pixels);
    }

    void cornerRays_data()
    {
        QTest::addColumn<QRect>("cell");
        QTest::addColumn<QRect>("label");
        QTest::addColumn<TRays>("rays");
        QTest::newRow("label inside: corners of the exclusive edges to the label's")
            << QRect(1, 1, 40, 40) << QRect(12, 13, 16, 14)
            << TRays{{1, 1, 12, 13}, {41, 1, 28, 13}, {41, 41, 28, 27}, {1, 41, 12, 27}};
        QTest::newRow("label wider than the cell: rays point outwards")
            << QRect(11, 1, 10, 10) << QRect(8, 3, 17, 6)
            << TRays{{11, 1, 8, 3}, {21, 1, 25, 3}, {21, 11, 25, 9}, {11, 11, 8, 9}};
    }
    void cornerRays()
    {
        QFETCH(QRect, cell);
        QFETCH(QRect, label);
        QFETCH(TRays, rays);
        const auto computed = TamraBoard::CornerRays(cell, label);
        QCOMPARE(TRays(computed.begin(), computed.end()), rays);
    }

    void rowStyle_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("orUp");
        QTest::addColumn<bool>("blackNumber");
        QTest::addColumn<bool>("countShown");
        QTest::addColumn<bool>("countSmallRed");
        QTest::newRow("no match: grey number, no count") << 0 << 3 << false << false << true;
        QTest::newRow("below the threshold: small red count") << 2 << 3 << false << true << true;
        QTest::newRow("at the threshold: grey number, bold count") << 3 << 3 << false << true << false;
        QTest::newRow("above the threshold: black number") << 4 << 3 << true << true << false;
        QTest::newRow("threshold zero: one match is above it") << 1 << 0 << true << true << false;
    }
    void rowStyle()
    {
        QFETCH(int, matches);
        QFETCH(int, orUp);
        QFETCH(bool, blackNumber);
        QFETCH(bool, countShown);
        QFETCH(bool, countSmallRed);
        const TCombinationRowStyle style = CombinationRowStyle(matches, orUp);
        QCOMPARE(style.blackNumber, blackNumber);
        QCOMPARE(style.countShown, countShown);
        QCOMPARE(style.countSmallRed, countSmallRed);
    }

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

    void combinationTextLeft_data()
    {
        QTest::addColumn<int>("numberWidth");
        QTest::addColumn<int>("left");
        QTest::newRow("two digits keep the place 40") << 14 << 40;
        QTest::newRow("a number that just leaves the gap") << 33 << 40;
        QTest::newRow("seven digits push the text right") << 49 << 56;
    }
    void combinationTextLeft()
    {
        QFETCH(int, numberWidth);
        QFETCH(int, left);
        QCOMPARE(CombinationTextLeft(numberWidth), left);
    }

    void playableDefinition_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("pool");
        QTest::addColumn<int>("orUp");
        QTest::addColumn<bool>("playable");
        QTest::newRow("7 of 39 winning from 3") << "Lotto" << 7 << 39 << 3 << true;
        QTest::newRow("winning from nothing") << "Lotto" << 7 << 39 << 0 << false;
        QTest::newRow("one of two, winning from one") << "Lotto" << 1 << 2 << 1 << false;
        QTest::newRow("guess above the pool") << "Lotto" << 40 << 39 << 3 << false;
        QTest::newRow("negative pool") << "Lotto" << 3 << -4 << 2 << false;
        QTest::newRow("tab-only name") << "\t" << 7 << 39 << 3 << false;
    }
    void playableDefinition()
    {
        QFETCH(QString, name);
        QFETCH(int, guess);
        QFETCH(int, pool);
        QFETCH(int, orUp);
        QFETCH(bool, playable);
        QCOMPARE(IsPlayableDefinition({.name = name, .guess = guess, .pool = pool, .orUp = orUp}), playable);
    }
};

QTEST_GUILESS_MAIN(TestPictureRules)
#include "tst_picturerules.moc"
