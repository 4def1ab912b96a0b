#include "core/combinationlistmodel.h"
#include "core/matchstats.h"

#include <QtTest>

class TestMatchStats : public QObject
{
    Q_OBJECT

private slots:
    void countMatches_data();
    void countMatches();
    void matchStatsLine_data();
    void matchStatsLine();
    void errorStatusText_data();
    void errorStatusText();
    void listKeepsItsWinLine();
};

void TestMatchStats::countMatches_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("winning");
    QTest::addColumn<int>("matches");

    QTest::newRow("no winning numbers") << "01,02,03,04,05,06"
                                        << "" << 0;
    QTest::newRow("all match") << "01,02,03,04,05,06"
                               << "01,02,03,04,05,06" << 6;
    QTest::newRow("some match") << "01,05,07,23,41,49"
                                << "05,06,07,08,09,49" << 3;
    QTest::newRow("none match") << "01,02,03,04,05,06"
                                << "11,12,13,14,15,16" << 0;
    QTest::newRow("blanks around winning items") << "01,05,07,23,41,49"
                                                 << " 05 , 07,49 " << 3;
    QTest::newRow("stray comma adds nothing") << "01,05,07,23,41,49"
                                              << "05,07," << 2;
    QTest::newRow("empty winning item adds nothing") << "01,05,07,23,41,49"
                                                     << ",,05" << 1;
    QTest::newRow("longer winning text") << "01,02,03,04,05,06"
                                         << "01,02,03,04,05,06,07" << 6;
}

void TestMatchStats::countMatches()
{
    QFETCH(QString, entry);
    QFETCH(QString, winning);
    QFETCH(int, matches);
    QCOMPARE(CountMatches(entry, winning), matches);
}

void TestMatchStats::matchStatsLine_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("winning");
    QTest::addColumn<int>("orUp");
    QTest::addColumn<QString>("line");

    const QString winning = QStringLiteral("01,02,03,04,05,06");
    // Entries with 4, 3, 3, 2, 1, 1, 0 and 0 matches.
    const QStringList mixed{"01,02,03,04,10,11", "01,02,03,10,11,12", "04,05,06,10,11,12",
                            "01,02,10,11,12,13", "06,10,11,12,13,14", "05,10,11,12,13,14",
                            "10,11,12,13,14,15", "20,21,22,23,24,25"};

    QTest::newRow("levels from orUp, highest first")
        << mixed << winning << 3 << QStringLiteral("1\u00D74  2\u00D73  (1.750)");
    QTest::newRow("lower orUp shows more levels")
        << mixed << winning << 2 << QStringLiteral("1\u00D74  2\u00D73  1\u00D72  (1.750)");
    QTest::newRow("no entry reaches orUp") << QStringList{"01,10,11,12,13,14", "20,21,22,23,24,25"} << winning
                                           << 3 << QStringLiteral("none  (0.500)");
    QTest::newRow("no winning numbers") << mixed << QString() << 3 << QStringLiteral("none  (0.000)");
    QTest::newRow("all miss") << QStringList{"10,11,12,13,14,15"} << winning << 3
                              << QStringLiteral("none  (0.000)");
    QTest::newRow("empty list") << QStringList{} << winning << 3 << QStringLiteral("empty");
    QStringList sixteen(15, QStringLiteral("20,21,22,23,24,25"));
    sixteen.append(QStringLiteral("01,10,11,12,13,14"));
    QTest::newRow("average 0.0625 rounds half away")
        << sixteen << winning << 3 << QStringLiteral("none  (0.063)");
    // Only a hand-edited winning text can hold more numbers than the tally has levels.
    QTest::newRow("more than 49 matches at the top level")
        << QStringList{winning} << QStringList(60, QStringLiteral("01")).join(u',') << 3
        << QStringLiteral("1\u00D749  (49.000)");
    QTest::newRow("zero level shown when orUp is 0")
        << QStringList{"10,11,12,13,14,15"} << winning << 0 << QStringLiteral("1\u00D70  (0.000)");
}

void TestMatchStats::matchStatsLine()
{
    QFETCH(QStringList, list);
    QFETCH(QString, winning);
    QFETCH(int, orUp);
    QFETCH(QString, line);
    QCOMPARE(MatchStatsLine(list, winning, orUp), line);
}

void TestMatchStats::errorStatusText_data()
{
    QTest::addColumn<QString>("ranks");
    QTest::addColumn<int>("guess");
    QTest::addColumn<int>("pool");
    QTest::addColumn<QString>("text");

    QTest::newRow("best ranks") << "01,02,03,04,05,06" << 6 << 49 << "0.0000";
    QTest::newRow("worst ranks") << "44,45,46,47,48,49" << 6 << 49 << "1.0000";
    QTest::newRow("middle ranks") << "03,10,17,25,31,40" << 6 << 49 << "0.4070";
    QTest::newRow("too few ranks go negative") << "01,02" << 6 << 49 << "-0.0698";
    QTest::newRow("seven of thirty-nine") << "05,09,12,20,28,33,39" << 7 << 39 << "0.5268";
    // 3/160 is 0.01875; the double lies just below, the 32-bit float just above.
    QTest::newRow("held as a 32-bit float") << "01,02,03,07" << 4 << 44 << "0.0188";
    QTest::newRow("item that is no number adds nothing") << "01,xx,03,04,05,06" << 6 << 49 << "-0.0078";
    QTest::newRow("empty ranks") << "" << 6 << 49 << "N/A";
}

void TestMatchStats::errorStatusText()
{
    QFETCH(QString, ranks);
    QFETCH(int, guess);
    QFETCH(int, pool);
    QFETCH(QString, text);
    QCOMPARE(ErrorStatusText(ranks, guess, pool), text);
}

// The list's Win line, kept as entries come and go and the scoring changes, is the one of its entries.
void TestMatchStats::listKeepsItsWinLine()
{
    TCombinationListModel list;
    const auto expected = [&list] { return MatchStatsLine(list.entries(), list.winning(), list.orUp()); };
    QCOMPARE(list.matchStatsLine(), QString("empty"));
    list.setEntries({"01,02,03,04,05,06", "01,02,03,10,11,12"});
    list.setScoring("01,02,03,04,20,30", 3);
    QCOMPARE(list.matchStatsLine(), expected());
    list.appendEntries({"01,02,03,04,20,30", "40,41,42,43,44,45"});
    QCOMPARE(list.matchStatsLine(), QString("1\u00D76  1\u00D74  1\u00D73  (3.250)"));
    QCOMPARE(list.matchStatsLine(), expected());
    list.removeEntry(2);
    QCOMPARE(list.matchStatsLine(), expected());
    list.setScoring("40,41,42,43,44,45", 5);
    QCOMPARE(list.matchStatsLine(), expected());
    list.clearEntries();
    QCOMPARE(list.matchStatsLine(), QString("empty"));
}

QTEST_GUILESS_MAIN(TestMatchStats)
#include "tst_matchstats.moc"
