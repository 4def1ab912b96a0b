#include "core/combinationtext.h"
#include "core/randomgen.h"

#include <QtTest>

using TWeights = std::array<qint32, 100>;

namespace {

TWeights WeightsOf(const QList<int>& byNumber)
{
    TWeights weights{};
    for (qsizetype i = 0; i < byNumber.size(); ++i)
        weights[std::size_t(i + 1)] = byNumber[i];
    return weights;
}

// How often each number came up in `draws` combinations; fails on a malformed combination.
QList<int> Frequencies(TRandomGenerator& random, const TWeights& weights, int pool, int guess, int draws)
{
    QList<int> counts(pool + 1, 0);
    for (int i = 0; i < draws; ++i) {
        const QString combination = DrawWeightedCombination(random, weights, pool, guess);
        QString canonical = combination;
        if (!CheckStringCombination(canonical, guess, pool) || canonical != combination ||
            combination.size() != guess * 3 - 1) {
            qWarning() << "malformed combination" << combination;
            return {};
        }
        for (const QString& number : combination.split(u','))
            ++counts[number.toInt()];
    }
    return counts;
}

} // namespace

class TestRandomGen : public QObject
{
    Q_OBJECT

private slots:
    void generatorSequence();
    void drawWalksCumulativeWeights_data();
    void drawWalksCumulativeWeights();
    void singlePickFollowsWeights();
    void equalWeightsDrawEvenly_data();
    void equalWeightsDrawEvenly();
    void zeroWeightsNeverDrawn();
    void exactlyGuessPositiveWeights();
    void tooFewPositiveWeights_data();
    void tooFewPositiveWeights();
    void hugeWeightsStayInRange();
    void batchIsDistinctAndSorted_data();
    void batchIsDistinctAndSorted();
};

void TestRandomGen::generatorSequence()
{
    TRandomGenerator random(0);
    QList<quint32> draws;
    for (int i = 0; i < 5; ++i)
        draws.append(random.next(100));
    QCOMPARE(draws, (QList<quint32>{0, 3, 86, 20, 27}));

    random.setSeed(0);
    QCOMPARE(random.next(100), 0u);
    QCOMPARE(random.seed(), 1u);
    QCOMPARE(random.next(0), 0u);
}

// From seed 0 the first draws from 0..99 are 0, 3, 86, 20, 27, so with weights summing to 100 and one
// pick per call r is 1, 4, 87, 21, 28. The weights put cumulative sums right on those values and on
// the raw draws, where an off-by-one in r or in the walk picks a neighbour.
void TestRandomGen::drawWalksCumulativeWeights_data()
{
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<QStringList>("picks");

    //                      n: 1  2  3  4   5  6  7  8   9  10    cumulative: 1 1 3 20 21 27 28 86 87 100
    QTest::newRow("zero weight passed by")
        << QList<int>{1, 0, 2, 17, 1, 6, 1, 58, 1, 13} << QStringList{"01", "04", "09", "05", "07"};
    QTest::newRow("negative weight counts as zero")
        << QList<int>{1, -5, 2, 17, 1, 6, 1, 58, 1, 13} << QStringList{"01", "04", "09", "05", "07"};
}

void TestRandomGen::drawWalksCumulativeWeights()
{
    QFETCH(QList<int>, weights);
    QFETCH(QStringList, picks);

    TRandomGenerator random(0);
    QStringList drawn;
    for (qsizetype i = 0; i < picks.size(); ++i)
        drawn.append(DrawWeightedCombination(random, WeightsOf(weights), 10, 1));
    QCOMPARE(drawn, picks);
}

void TestRandomGen::singlePickFollowsWeights()
{
    TRandomGenerator random(12345);
    const int draws = 100000;
    const QList<int> counts = Frequencies(random, WeightsOf({1, 2, 3, 4}), 4, 1, draws);
    QCOMPARE(counts.size(), 5);
    for (int n = 1; n <= 4; ++n) {
        const double expected = draws * n / 10.0;
        QVERIFY2(qAbs(counts[n] - expected) < expected * 0.03,
                 qPrintable(QStringLiteral("number %1 drawn %2 times").arg(n).arg(counts[n])));
    }
}

void TestRandomGen::equalWeightsDrawEvenly_data()
{
    QTest::addColumn<int>("weight");
    QTest::newRow("weight 1") << 1;
    QTest::newRow("weight 7") << 7;
}

// With equal weights every number of a 6-of-49 draw is as likely; a walk that favours the first or
// starves the last candidate shows as a number far off its share.
void TestRandomGen::equalWeightsDrawEvenly()
{
    QFETCH(int, weight);
    TWeights weights{};
    for (int n = 1; n <= 49; ++n)
        weights[std::size_t(n)] = weight;

    TRandomGenerator random(20240601);
    const int draws = 49000;
    const QList<int> counts = Frequencies(random, weights, 49, 6, draws);
    QCOMPARE(counts.size(), 50);
    const double expected = draws * 6 / 49.0;
    for (int n = 1; n <= 49; ++n) {
        QVERIFY2(qAbs(counts[n] - expected) < expected * 0.05,
                 qPrintable(QStringLiteral("number %1 drawn %2 times").arg(n).arg(counts[n])));
    }
}

void TestRandomGen::zeroWeightsNeverDrawn()
{
    TWeights weights{};
    const QSet<int> zero{1, 2, 13, 24, 25, 38, 49};
    for (int n = 1; n <= 49; ++n)
        weights[std::size_t(n)] = zero.contains(n) ? 0 : 5 + (n * 7) % 23;

    TRandomGenerator random(7);
    const QList<int> counts = Frequencies(random, weights, 49, 6, 5000);
    QCOMPARE(counts.size(), 50);
    for (int n = 1; n <= 49; ++n) {
        if (zero.contains(n))
            QCOMPARE(counts[n], 0);
        else
            QVERIFY2(counts[n] > 0, qPrintable(QString::number(n)));
    }
}

void TestRandomGen::exactlyGuessPositiveWeights()
{
    TWeights weights{};
    weights[3] = 1;
    weights[17] = 90;
    weights[18] = -4;
    weights[25] = 2;
    weights[39] = 100;
    QCOMPARE(PositiveWeightCount(weights, 39), 4);

    TRandomGenerator random(99);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(DrawWeightedCombination(random, weights, 39, 4), QStringLiteral("03,17,25,39"));
}

void TestRandomGen::tooFewPositiveWeights_data()
{
    QTest::addColumn<QList<int>>("weights");
    QTest::addColumn<int>("guess");
    QTest::addColumn<int>("positive");

    QTest::newRow("all zero") << QList<int>(49, 0) << 6 << 0;
    QTest::newRow("one short") << QList<int>{5, 0, 5, 5, 0, 5, 5} << 6 << 5;
    QTest::newRow("negatives are not positive") << QList<int>{5, -5, 5, -1, 5, 5, 5} << 6 << 5;
}

void TestRandomGen::tooFewPositiveWeights()
{
    QFETCH(QList<int>, weights);
    QFETCH(int, guess);
    QFETCH(int, positive);

    const int pool = int(weights.size());
    QCOMPARE(PositiveWeightCount(WeightsOf(weights), pool), positive);
    TRandomGenerator random(1);
    QCOMPARE(DrawWeightedCombination(random, WeightsOf(weights), pool, guess), QString());
}

// Weights from a hand-edited table can add up beyond 32 bits; the draw must neither wrap nor leave
// the candidates.
void TestRandomGen::hugeWeightsStayInRange()
{
    TWeights weights{};
    for (int n = 1; n <= 10; ++n)
        weights[std::size_t(n)] = std::numeric_limits<qint32>::max();

    TRandomGenerator random(3);
    const QList<int> counts = Frequencies(random, weights, 10, 3, 3000);
    QCOMPARE(counts.size(), 11);
    for (int n = 1; n <= 10; ++n)
        QVERIFY2(qAbs(counts[n] - 900) < 150, qPrintable(QString::number(counts[n])));
}

void TestRandomGen::batchIsDistinctAndSorted_data()
{
    QTest::addColumn<int>("pool");
    QTest::addColumn<int>("guess");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<int>("expected");
    QTest::newRow("as many as asked") << 49 << 6 << 25 << -1 << 25;
    QTest::newRow("all three combinations of 2 of 3, then the repeats end it") << 3 << 2 << 10 << -1 << 3;
    QTest::newRow("nothing asked") << 49 << 6 << 0 << -1 << 0;
    QTest::newRow("stopped after four") << 49 << 6 << 25 << 4 << 4;
}

void TestRandomGen::batchIsDistinctAndSorted()
{
    QFETCH(int, pool);
    QFETCH(int, guess);
    QFETCH(int, count);
    QFETCH(int, stopAfter);
    QFETCH(int, expected);
    std::array<qint32, 100> weights{};
    for (int n = 1; n <= pool; ++n)
        weights[std::size_t(n)] = n;
    TRandomGenerator random(11);
    QList<int> asked;
    const QStringList batch = DrawPseudoRandomBatch(random, weights, pool, guess, count, [&](int found) {
        asked.append(found);
        return stopAfter < 0 || found < stopAfter;
    });
    QCOMPARE(batch.size(), expected);
    QCOMPARE(QSet<QString>(batch.begin(), batch.end()).size(), batch.size());
    QVERIFY(std::is_sorted(batch.begin(), batch.end()));
    if (!asked.isEmpty())
        QCOMPARE(asked.first(), 0);
}

QTEST_GUILESS_MAIN(TestRandomGen)
#include "tst_randomgen.moc"
