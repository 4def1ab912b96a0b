#include "widgets/numbergrid.h"

#include <QSignalSpy>
#include <QtTest>

// The grid's own value: what a selection becomes when it is set, and that every change is announced.
class TestNumberGrid : public QObject
{
    Q_OBJECT

private slots:
    void setSelectionBringsItemsIntoForm_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("selection");
        QTest::newRow("sorted and two digits")
            << QStringList{"7", "03", "25"} << QStringList{"03", "07", "25"};
        QTest::newRow("a repeated number once") << QStringList{"05", "5"} << QStringList{"05"};
        QTest::newRow("words, zero and negatives dropped")
            << QStringList{"x", "0", "-4", "", "11"} << QStringList{"11"};
        QTest::newRow("a number beyond the pool stays") << QStringList{"45", "01"} << QStringList{"01", "45"};
    }
    void setSelectionBringsItemsIntoForm()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, selection);
        TNumberGrid grid(39, 3);
        QSignalSpy changes(&grid, &TNumberGrid::selectionChanged);
        grid.setSelection(items);
        QCOMPARE(grid.selection(), selection);
        QCOMPARE(changes.count(), 1);
    }

    void toggleTakesOnlyNumbersOfThePool()
    {
        TNumberGrid grid(39, 3);
        QSignalSpy changes(&grid, &TNumberGrid::selectionChanged);
        grid.toggleNumber(14);
        grid.toggleNumber(2);
        QCOMPARE(grid.selection(), (QStringList{"02", "14"}));
        grid.toggleNumber(14);
        QCOMPARE(grid.selection(), QStringList{"02"});
        grid.toggleNumber(40);
        grid.toggleNumber(0);
        QCOMPARE(grid.selection(), QStringList{"02"});
        QCOMPARE(changes.count(), 3);
    }

    void keyboardPicksAtTheCursor()
    {
        TNumberGrid grid(39, 3);
        grid.resize(120, 480);
        // The cursor starts on 1; Down moves a row, Right a column, and it stops at the edges.
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Right);
        QTest::keyClick(&grid, Qt::Key_Space);
        QTest::keyClick(&grid, Qt::Key_Up);
        QTest::keyClick(&grid, Qt::Key_Up);
        QTest::keyClick(&grid, Qt::Key_Space);
        QCOMPARE(grid.selection(), (QStringList{"02", "05"}));
    }
};

QTEST_MAIN(TestNumberGrid)
#include "tst_numbergrid.moc"
