#include "core/probability.h"

#include <QtTest>

Q_DECLARE_METATYPE(long double)

namespace {

// Records 1..n in number order with the given probabilities.
TProbabilityList RecordsInNumberOrder(const QList<double>& probabilities)
{
    TProbabilityList list;
    for (qsizetype i = 0; i < probabilities.size(); ++i)
        list.append(TNumberProb{qint32(i + 1), probabilities[i]});
    return list;
}

QList<int> Numbers(const TProbabilityList& list)
{
    QList<int> numbers;
    for (const TNumberProb& record : list)
        numbers.append(record.Number);
    return numbers;
}

} // namespace

class TestProbability : public QObject
{
    Q_OBJECT

private slots:
    void sortProbabilities_data();
    void sortProbabilities();
    void sortKeepsEveryRecord();
    void rebuildWeights_data();
    void rebuildWeights();
    void rebuildWeightsNeedsPoolRecords();
    void classifyRank_data();
    void classifyRank();
};

void TestProbability::sortProbabilities_data()
{
    QTest::addColumn<QList<double>>("probabilities");
    QTest::addColumn<QList<int>>("order");

    QTest::newRow("six equal records") << QList<double>(6, 0.0) << QList<int>{4, 5, 6, 1, 2, 3};
    QTest::newRow("thirty-nine equal records")
        << QList<double>(39, 0.0)
        << QList<int>{27, 26, 29, 28, 25, 22, 21, 24, 23, 30, 37, 36, 39, 38, 35, 32, 31, 34, 33, 20,
                      7,  6,  9,  8,  5,  2,  1,  4,  3,  10, 17, 16, 19, 18, 15, 12, 11, 14, 13};
    QTest::newRow("ties among distinct values")
        << QList<double>{0.5, 0.7, 0.5, 0.9, 0.5} << QList<int>{4, 2, 5, 1, 3};
    QTest::newRow("already descending") << QList<double>{0.9, 0.8, 0.7, 0.1} << QList<int>{1, 2, 3, 4};
    QTest::newRow("ascending reversed")
        << QList<double>{0.1, 0.2, 0.3, 0.4, 0.5} << QList<int>{5, 4, 3, 2, 1};
    QTest::newRow("negative outputs") << QList<double>{-0.2, 0.0, -1.5, 0.3} << QList<int>{4, 2, 1, 3};
    QTest::newRow("single record") << QList<double>{0.4} << QList<int>{1};
    QTest::newRow("empty list") << QList<double>{} << QList<int>{};
}

void TestProbability::sortProbabilities()
{
    QFETCH(QList<double>, probabilities);
    QFETCH(QList<int>, order);

    TProbabilityList list = RecordsInNumberOrder(probabilities);
    SortProbabilities(list);
    QCOMPARE(Numbers(list), order);
}

// The records move with their probabilities; a sort that swapped fields would pass an order test.
void TestProbability::sortKeepsEveryRecord()
{
    QList<double> probabilities;
    for (int n = 1; n <= 49; ++n)
        probabilities.append(double((n * 37) % 11) / 10.0);
    TProbabilityList list = RecordsInNumberOrder(probabilities);
    SortProbabilities(list);

    QCOMPARE(list.size(), 49);
    QList<int> numbers = Numbers(list);
    std::sort(numbers.begin(), numbers.end());
    for (int n = 1; n <= 49; ++n)
        QCOMPARE(numbers[n - 1], n);
    for (qsizetype i = 0; i < list.size(); ++i) {
        QCOMPARE(list[i].Probability, probabilities[list[i].Number - 1]);
        if (i > 0)
            QVERIFY(list[i - 1].Probability >= list[i].Probability);
    }
}

void TestProbability::rebuildWeights_data()
{
    QTest::addColumn<double>("probability");
    QTest::addColumn<int>("weight");

    QTest::newRow("half to even below") << 0.125 << 12;
    QTest::newRow("0.135 just above half") << 0.135 << 14;
    QTest::newRow("small rounds to zero") << 0.004 << 0;
    // The product in double would be exactly 0.5 and 1.5; in extended precision it is not.
    QTest::newRow("0.005 taken in extended precision") << 0.005 << 1;
    QTest::newRow("0.015 taken in extended precision") << 0.015 << 1;
    QTest::newRow("certain") << 1.0 << 100;
    QTest::newRow("above one") << 1.5 << 150;
    QTest::newRow("negative output") << -0.3 << -30;
    QTest::newRow("huge output saturates") << 1e12 << std::numeric_limits<qint32>::max();
}

void TestProbability::rebuildWeights()
{
    QFETCH(double, probability);
    QFETCH(int, weight);

    // The record under test sits between two known ones, so that the total shows its share.
    TProbabilityList list{{2, 0.5}, {3, probability}, {1, 0.25}};
    TWeightTable table;
    RebuildWeights(list, 3, table);
    QCOMPARE(table.Weight[3], weight);
    QCOMPARE(table.Weight[2], 50);
    QCOMPARE(table.Weight[1], 25);
    QCOMPARE(double(table.TotalWeight), 75.0 + weight);
}

void TestProbability::rebuildWeightsNeedsPoolRecords()
{
    TWeightTable table;
    table.Weight.fill(7);
    table.TotalWeight = 123;
    const TProbabilityList list{{1, 0.5}, {2, 0.4}, {3, 0.3}};

    RebuildWeights(list, 4, table);
    QCOMPARE(double(table.TotalWeight), 0.0);
    for (const qint32 weight : table.Weight)
        QCOMPARE(weight, 7);

    RebuildWeights(list, 3, table);
    QCOMPARE(double(table.TotalWeight), 120.0);
    QCOMPARE(table.Weight[1], 50);
    QCOMPARE(table.Weight[4], 7);
}

void TestProbability::classifyRank_data()
{
    QTest::addColumn<QList<double>>("ranked");
    QTest::addColumn<int>("guess");
    QTest::addColumn<long double>("totalWeight");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("expected");

    const int most = int(TNumberClass::MostProbable);
    const int above = int(TNumberClass::AboveAverage);
    const int below = int(TNumberClass::BelowAverage);
    // Five records, average weight totalWeight / 5.
    const QList<double> ranked{0.9, 0.6, 0.504, 0.5, 0.0};
    QTest::newRow("top rank") << ranked << 2 << 200.0L << 1 << most;
    QTest::newRow("last rank within guess") << ranked << 2 << 200.0L << 2 << most;
    QTest::newRow("within guess though below average") << ranked << 4 << 1000.0L << 4 << most;
    QTest::newRow("unrounded probability above average") << ranked << 2 << 251.0L << 3 << above;
    QTest::newRow("equal to average is below") << ranked << 2 << 250.0L << 4 << below;
    QTest::newRow("under average") << ranked << 2 << 200.0L << 5 << below;
    QTest::newRow("all zero: nothing above") << QList<double>(5, 0.0) << 2 << 0.0L << 3 << below;
    QTest::newRow("rank past the list") << ranked << 2 << 0.0L << 6 << below;
}

void TestProbability::classifyRank()
{
    QFETCH(QList<double>, ranked);
    QFETCH(int, guess);
    QFETCH(long double, totalWeight);
    QFETCH(int, rank);
    QFETCH(int, expected);

    const TProbabilityList list = RecordsInNumberOrder(ranked);
    QCOMPARE(int(ClassifyRank(list, rank, guess, 5, totalWeight)), expected);
}

QTEST_GUILESS_MAIN(TestProbability)
#include "tst_probability.moc"
