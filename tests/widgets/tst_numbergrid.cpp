#include "widgets/numbergrid.h"

#include <QApplication>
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

    // Where typed digits and Home/End take the current cell of a grid of 39 numbers. "|" is a pause
    // longer than the keyboard's input interval, "-" another key (Space here, which also picks).
    void keysGoToANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("current");
        QTest::newRow("one digit") << "5" << 5;
        QTest::newRow("two digits in quick succession") << "27" << 27;
        QTest::newRow("a leading zero") << "07" << 7;
        QTest::newRow("a second digit beyond the pool starts anew") << "45" << 5;
        QTest::newRow("a third digit starts anew") << "271" << 1;
        QTest::newRow("zero alone goes nowhere") << "0" << 1;
        QTest::newRow("after a pause a digit starts anew") << "2|7" << 7;
        QTest::newRow("another key ends the number") << "2-7" << 7;
        QTest::newRow("Home") << "27H" << 1;
        QTest::newRow("End") << "E" << 39;
    }
    void keysGoToANumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, current);
        TNumberGrid grid(39, 3);
        grid.resize(120, 480);
        QSignalSpy moves(&grid, &TNumberGrid::currentNumberChanged);
        const int interval = QApplication::keyboardInputInterval();
        bool pause = false;
        for (const QChar c : typed) {
            if (c == '|') {
                pause = true;
                continue;
            }
            // No real pause: a zero interval makes the next key come too late.
            QApplication::setKeyboardInputInterval(pause ? 0 : interval);
            pause = false;
            if (c == '-')
                QTest::keyClick(&grid, Qt::Key_Space);
            else if (c == 'H' || c == 'E')
                QTest::keyClick(&grid, c == 'H' ? Qt::Key_Home : Qt::Key_End);
            else
                QTest::keyClick(&grid, c.toLatin1());
        }
        QApplication::setKeyboardInputInterval(interval);
        QCOMPARE(grid.currentNumber(), current);
        if (current != 1)
            QCOMPARE(moves.last().first().toInt(), current);
        QTest::keyClick(&grid, Qt::Key_Space);
        QVERIFY(grid.selection().contains(QString::asprintf("%02d", current)));
    }
};

QTEST_MAIN(TestNumberGrid)
#include "tst_numbergrid.moc"
