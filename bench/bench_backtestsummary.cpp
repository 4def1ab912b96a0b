// The summary after a backtest's last round with many tickets: each round's exact distribution of its
// tickets' matches and the p-values of their totals. A run of 6 of 49 on 500 generated draws gives the
// rounds (TAMRA_BENCH_ROUNDS, default 20; TAMRA_BENCH_TICKETS, default 100,000; TAMRA_BENCH_EPOCHS,
// default 2,000), then the summary alone is timed on one job and on all cores, against the goal of
// 10 s, and the two must agree to the last bit.

#include "backtest/backtest.h"
#include "benchtools.h"

#include <QThread>

#include <cstdio>
#include <random>

namespace {

constexpr int Guess = 6;
constexpr int Pool = 49;
constexpr int DrawCount = 500;
constexpr double GoalSeconds = 10;

bool SameFigures(const TBacktestSummary& a, const TBacktestSummary& b)
{
    for (int s = 0; s < StrategyCount; ++s)
        if (a.Strategies[s].PValue != b.Strategies[s].PValue ||
            a.Strategies[s].TotalMatches != b.Strategies[s].TotalMatches)
            return false;
    return a.BrierNetwork == b.BrierNetwork;
}

} // namespace

int main()
{
    TBacktestInput input;
    input.Settings.Name = QStringLiteral("Bench");
    input.Settings.Guess = Guess;
    input.Settings.Pool = Pool;
    input.Settings.OrUp = 3;
    std::mt19937 random(20240601);
    input.History = RandomHistory(random, DrawCount, Guess, Pool);
    input.Rounds = EnvInt("TAMRA_BENCH_ROUNDS", 20);
    input.Tickets = EnvInt("TAMRA_BENCH_TICKETS", 100'000);
    input.Epochs = EnvInt("TAMRA_BENCH_EPOCHS", 2000);
    const int cores = std::max(1, QThread::idealThreadCount());
    input.Jobs = cores;

    std::printf("%d of %d, %d draws, %d rounds, %d epochs, %d tickets a round; %d cores\n", Guess, Pool,
                DrawCount, input.Rounds, *input.Epochs, input.Tickets, cores);
    std::fflush(stdout);
    double start = WallSeconds();
    const TBacktestResult result = RunBacktest(input);
    std::printf("the run, its own summary included: %.2f s wall\n", WallSeconds() - start);

    const auto summarize = [&](int jobs) {
        return SummarizeBacktest(result.Rounds, result.Guess, result.Pool, result.OrUp, jobs);
    };
    start = WallSeconds();
    const TBacktestSummary oneJob = summarize(1);
    const double oneJobSeconds = WallSeconds() - start;
    start = WallSeconds();
    const TBacktestSummary allCores = summarize(cores);
    const double allCoresSeconds = WallSeconds() - start;

    std::printf("summary: %.2f s wall on 1 job, %.2f s on %d jobs; goal %.0f s: %s\n", oneJobSeconds,
                allCoresSeconds, cores, GoalSeconds,
                std::max(oneJobSeconds, allCoresSeconds) <= GoalSeconds ? "OK" : "FAILS");
    for (const TStrategy strategy : AllStrategies)
        std::printf("  %-15s total %lld, p = %s\n", qPrintable(StrategyCaption(strategy)),
                    static_cast<long long>(oneJob.Strategies[int(strategy)].TotalMatches),
                    qPrintable(FormatPValue(oneJob.Strategies[int(strategy)].PValue)));
    const bool same = SameFigures(oneJob, allCores) && SameFigures(oneJob, result.Summary);
    std::printf("1 job, %d jobs and the run's own summary: %s\n", cores, same ? "the same" : "DIFFERENT");
    return same ? 0 : 1;
}
