#include "backtest/chance.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Ticket = std::vector<int>;
using Round = std::vector<Ticket>;

// Every combination of guess numbers from 1..pool.
std::vector<std::vector<int>> AllDraws(int guess, int pool)
{
    std::vector<std::vector<int>> draws;
    std::vector<int> draw;
    std::function<void(int)> extend = [&](int from) {
        if (int(draw.size()) == guess) {
            draws.push_back(draw);
            return;
        }
        for (int n = from; n <= pool; ++n) {
            draw.push_back(n);
            extend(n + 1);
            draw.pop_back();
        }
    };
    extend(1);
    return draws;
}

int Matches(const Ticket& ticket, const std::vector<int>& draw)
{
    int count = 0;
    for (const int n : ticket)
        count += std::count(draw.begin(), draw.end(), n) > 0 ? 1 : 0;
    return count;
}

// P(total matches >= observed) by walking every draw of every round.
double BruteForceTail(const std::vector<Round>& rounds, int guess, int pool, int observed)
{
    const auto draws = AllDraws(guess, pool);
    double hits = 0;
    double all = 0;
    std::function<void(std::size_t, int)> walk = [&](std::size_t round, int total) {
        if (round == rounds.size()) {
            all += 1;
            hits += total >= observed ? 1 : 0;
            return;
        }
        for (const auto& draw : draws) {
            int sum = 0;
            for (const Ticket& ticket : rounds[round])
                sum += Matches(ticket, draw);
            walk(round + 1, total + sum);
        }
    };
    walk(0, 0);
    return hits / all;
}

std::vector<int> Coverage(const Round& round, int pool)
{
    std::vector<int> coverage(std::size_t(pool), 0);
    for (const Ticket& ticket : round)
        for (const int n : ticket)
            ++coverage[std::size_t(n - 1)];
    return coverage;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Round>)
Q_DECLARE_METATYPE(std::vector<long double>)

class TestChance : public QObject
{
    Q_OBJECT

private slots:
    void hypergeometricMatchesEnumeration_data()
    {
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("pool");
        QTest::newRow("3 of 6") << 3 << 6;
        QTest::newRow("4 of 10") << 4 << 10;
        QTest::newRow("5 of 12") << 5 << 12;
    }
    void hypergeometricMatchesEnumeration()
    {
        QFETCH(int, guess);
        QFETCH(int, pool);
        Ticket ticket;
        for (int n = 1; n <= guess; ++n)
            ticket.push_back(n);
        const auto draws = AllDraws(guess, pool);
        std::vector<double> counts(std::size_t(guess) + 1, 0);
        for (const auto& draw : draws)
            counts[std::size_t(Matches(ticket, draw))] += 1;
        const std::vector<long double> table = HypergeometricTable(guess, pool);
        QCOMPARE(int(table.size()), guess + 1);
        long double expected = 0;
        for (int k = 0; k <= guess; ++k) {
            QCOMPARE(double(table[std::size_t(k)]), counts[std::size_t(k)] / double(draws.size()));
            expected += k * table[std::size_t(k)];
        }
        QVERIFY(std::fabs(double(expected) - double(guess) * guess / pool) < 1e-15);
    }

    void hypergeometricSixOfFortyNine()
    {
        const std::vector<long double> table = HypergeometricTable(6, 49);
        QVERIFY(std::fabs(double(table[3]) - 0.0176504) < 5e-8);
        QVERIFY(std::fabs(double(table[6] * 13983816.0L) - 1.0) < 1e-15);
        long double sum = 0;
        for (const long double p : table)
            sum += p;
        QVERIFY(std::fabs(double(sum) - 1.0) < 1e-15);
    }

    void pValueMatchesEnumeration_data()
    {
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("pool");
        QTest::addColumn<std::vector<Round>>("rounds");
        QTest::addColumn<int>("observed");
        const Round one{{1, 2, 3}};
        const Round overlapping{{1, 2, 3}, {1, 2, 4}, {1, 5, 6}};
        const Round same{{1, 2, 3}, {1, 2, 3}};
        QTest::newRow("3 of 6, one ticket, two rounds, 3 matches")
            << 3 << 6 << std::vector<Round>{one, one} << 3;
        QTest::newRow("3 of 6, three rounds, at least nothing")
            << 3 << 6 << std::vector<Round>{one, one, one} << 0;
        QTest::newRow("3 of 6, all six matched") << 3 << 6 << std::vector<Round>{one, one} << 6;
        QTest::newRow("3 of 6, more than can be matched") << 3 << 6 << std::vector<Round>{one, one} << 7;
        QTest::newRow("3 of 6, overlapping tickets share their draw")
            << 3 << 6 << std::vector<Round>{overlapping, one} << 6;
        QTest::newRow("3 of 6, one ticket twice") << 3 << 6 << std::vector<Round>{same, overlapping} << 8;
        QTest::newRow("4 of 10, two rounds")
            << 4 << 10 << std::vector<Round>{{{1, 2, 3, 4}, {3, 4, 5, 6}}, {{7, 8, 9, 10}}} << 5;
        QTest::newRow("4 of 10, a round without tickets")
            << 4 << 10 << std::vector<Round>{{}, {{1, 2, 3, 4}, {1, 2, 3, 5}, {2, 6, 8, 10}}} << 4;
        QTest::newRow("4 of 10, far in the tail")
            << 4 << 10 << std::vector<Round>{{{1, 2, 3, 4}}, {{1, 2, 3, 4}}} << 8;
    }
    void pValueMatchesEnumeration()
    {
        QFETCH(int, guess);
        QFETCH(int, pool);
        QFETCH(std::vector<Round>, rounds);
        QFETCH(int, observed);
        std::vector<TDiscreteDistribution> parts;
        for (const Round& round : rounds)
            parts.push_back(RoundMatchDistribution(Coverage(round, pool), guess));
        const double exact = double(UpperTail(parts, observed));
        const double brute = BruteForceTail(rounds, guess, pool, observed);
        QVERIFY2(std::fabs(exact - brute) < 1e-15,
                 qPrintable(QStringLiteral("%1 vs %2").arg(exact).arg(brute)));
    }

    // Every round's six numbers matched in 100 rounds: (1/13,983,816)^100, far below what a double holds.
    void tinyPValueKeepsItsDigits()
    {
        std::vector<int> coverage(49, 0);
        for (int n = 0; n < 6; ++n)
            coverage[std::size_t(n)] = 1;
        const std::vector<TDiscreteDistribution> parts(100, RoundMatchDistribution(coverage, 6));
        const long double p = UpperTail(parts, 600);
        QVERIFY(p > 0.0L);
        const long double expected = -100.0L * std::log10(13983816.0L);
        QVERIFY(std::fabs(double(std::log10(p) - expected)) < 1e-9);
    }

    // Hand computations of Holm's step-down: sort, multiply the i-th smallest of m by m - i + 1, keep
    // the running maximum, cap at 1, give back in the order taken.
    void holmAdjusted_data()
    {
        QTest::addColumn<std::vector<long double>>("pValues");
        QTest::addColumn<std::vector<long double>>("adjusted");
        QTest::newRow("one test keeps its p")
            << std::vector<long double>{0.03L} << std::vector<long double>{0.03L};
        QTest::newRow("four, the running maximum lifts the largest")
            << std::vector<long double>{0.01L, 0.04L, 0.03L, 0.005L}
            << std::vector<long double>{0.03L, 0.06L, 0.06L, 0.02L};
        QTest::newRow("a lone small p is no longer below 0.05")
            << std::vector<long double>{0.41L, 0.7L, 0.03L, 0.74L}
            << std::vector<long double>{1.0L, 1.0L, 0.12L, 1.0L};
        QTest::newRow("ties share their value") << std::vector<long double>{0.02L, 0.5L, 0.02L, 0.9L}
                                                << std::vector<long double>{0.08L, 1.0L, 0.08L, 1.0L};
        QTest::newRow("capped at 1") << std::vector<long double>{0.6L, 0.7L}
                                     << std::vector<long double>{1.0L, 1.0L};
        QTest::newRow("below a double's range keeps its size")
            << std::vector<long double>{1e-400L, 0.5L} << std::vector<long double>{2e-400L, 0.5L};
    }
    void holmAdjusted()
    {
        QFETCH(std::vector<long double>, pValues);
        QFETCH(std::vector<long double>, adjusted);
        const std::vector<long double> got = HolmAdjusted(pValues);
        QCOMPARE(got.size(), adjusted.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            QVERIFY2(std::fabs(double(std::log(got[i]) - std::log(adjusted[i]))) < 1e-12,
                     qPrintable(
                         QStringLiteral("%1: %2 vs %3").arg(i).arg(double(got[i])).arg(double(adjusted[i]))));
    }

    // The limit is the largest total whose exact tail is still 0.05 or more; by hand for 3 of 12
    // (one ticket: P(>= 2) = 28/220, P(>= 3) = 1/220; two rounds: P(>= 3) = 7000/48400, P(>= 4) =
    // 1000/48400), and the defining split for rounds of many overlapping tickets.
    void chanceLimit_data()
    {
        QTest::addColumn<int>("guess");
        QTest::addColumn<int>("pool");
        QTest::addColumn<std::vector<Round>>("rounds");
        QTest::addColumn<qint64>("limit"); // -1: only the split is checked
        QTest::newRow("one ticket of 3 of 12") << 3 << 12 << std::vector<Round>{{{1, 2, 3}}} << qint64(2);
        QTest::newRow("two rounds of one ticket")
            << 3 << 12 << std::vector<Round>{{{1, 2, 3}}, {{4, 5, 6}}} << qint64(3);
        std::vector<Round> many;
        for (int r = 0; r < 30; ++r)
            many.push_back(
                {{1, 2, 3, 4, 5, 6}, {1, 7, 8, 9, 10, 11}, {20, 30, 40, 41, 42, 49}, {1, 2, 3, 4, 5, 7}});
        QTest::newRow("thirty rounds of four overlapping tickets of 6 of 49")
            << 6 << 49 << many << qint64(-1);
    }
    void chanceLimit()
    {
        QFETCH(int, guess);
        QFETCH(int, pool);
        QFETCH(std::vector<Round>, rounds);
        QFETCH(qint64, limit);
        std::vector<TDiscreteDistribution> parts;
        for (const Round& round : rounds)
            parts.push_back(RoundMatchDistribution(Coverage(round, pool), guess));
        const qint64 found = ChanceLimit95(parts);
        if (limit >= 0)
            QCOMPARE(found, limit);
        QVERIFY(UpperTail(parts, found) >= 0.05L);
        QVERIFY(UpperTail(parts, found + 1) < 0.05L);
    }

    void studentQuantile_data()
    {
        QTest::addColumn<int>("df");
        QTest::addColumn<double>("quantile");
        QTest::newRow("1 degree") << 1 << 12.7062047;
        QTest::newRow("2 degrees") << 2 << 4.30265273;
        QTest::newRow("9 degrees") << 9 << 2.26215716;
        QTest::newRow("1000 degrees") << 1000 << 1.96233908;
    }
    void studentQuantile()
    {
        QFETCH(int, df);
        QFETCH(double, quantile);
        QVERIFY(std::fabs(StudentT975(df) - quantile) < 1e-6);
    }
};

QTEST_GUILESS_MAIN(TestChance)
#include "tst_chance.moc"
