// A whole "Recalculate network" run through TTrainingRun against a bare loop of the same library calls
// on the same pairs, from the same starting weights. The run may cost at most 3% more.
//
// Times are the thread's CPU time, summed over epochs that the two sides take in turns.
// TAMRA_BENCH_EPOCHS (default 10000) and TAMRA_BENCH_REPEATS (default 3) change the size of the
// measurement; the history is 500 random draws of a 7-of-39 system with the default settings.

#include "benchtools.h"
#include "core/training.h"
#include "network/fannnetwork.h"

#include <benchmark/benchmark.h>
#include <floatfann.h>
#include <sys/resource.h>

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {
constexpr int Guess = 7;
constexpr int Pool = 39;
constexpr int MiddleLayers = 1;
constexpr int DrawCount = 500;

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The same pairs, converted here on their own: input row k = draw k and its position (n for draw 0),
// target row 0 = nothing, row k + 1 = draw k.
struct Pairs
{
    std::vector<float> inputs;
    std::vector<float> targets;
};

Pairs ConvertPairs(const QStringList& history)
{
    const int n = static_cast<int>(history.size());
    Pairs pairs;
    pairs.inputs.assign(static_cast<std::size_t>(n) * (Guess + 1), 0.0f);
    pairs.targets.assign(static_cast<std::size_t>(n + 1) * Pool, 0.0f);
    for (int k = 0; k < n; ++k) {
        const QStringList items = history[k].split(',');
        for (int j = 0; j < Guess; ++j) {
            const int number = items[j].toInt();
            pairs.inputs[k * (Guess + 1) + j] = float(number);
            pairs.targets[(k + 1) * Pool + number - 1] = 1.0f;
        }
        pairs.inputs[k * (Guess + 1) + Guess] = float(k == 0 ? n : k);
    }
    return pairs;
}

struct FannDeleter
{
    void operator()(fann* network) const { fann_destroy(network); }
};

struct Measurement
{
    double runSeconds = 0; // thread CPU time
    double bareSeconds = 0;
    double runWallSeconds = 0; // wall time
    double bareWallSeconds = 0;
    long rssAfterFirstEpochKb = 0; // max RSS once both sides trained an epoch
    long rssAtEndKb = 0;
    bool sameOutputs = false;
    bool sameClosingLine = false;
};

// The two sides take turns epoch by epoch, so that both meet the same load on a shared machine.
Measurement MeasureOnce(const QStringList& history, const Pairs& pairs, int epochs)
{
    const int n = static_cast<int>(history.size());
    QString closingLine;
    TFannNetwork network;
    TTrainingRun run(history, Guess, Pool, MiddleLayers, epochs,
                     [&](const QString& line) { closingLine = line; });
    run.start(network);
    // The bare loop starts from the very weights the run starts from.
    std::unique_ptr<fann, FannDeleter> bare(fann_copy(network.Handle()));

    Measurement result;
    volatile int shownPercent = 0; // stands in for the window's progress bar and event processing
    const float* inputs = pairs.inputs.data();
    const float* targets = pairs.targets.data() + Pool;
    const float* target = pairs.targets.data();
    float bareError = 0.0f;

    const auto runEpoch = [&] {
        const double cpu = ThreadSeconds(), wall = WallSeconds();
        shownPercent = (run.epoch() + 1) * 100 / epochs;
        run.runEpoch(network);
        result.runSeconds += ThreadSeconds() - cpu;
        result.runWallSeconds += WallSeconds() - wall;
    };
    const auto bareEpoch = [&] {
        const double cpu = ThreadSeconds(), wall = WallSeconds();
        bareError = 0.0f;
        for (int k = n - 1; k >= 1; --k) {
            fann_reset_MSE(bare.get());
            fann_train(bare.get(), const_cast<float*>(inputs + k * (Guess + 1)), const_cast<float*>(target));
            bareError += fann_get_MSE(bare.get());
            target = targets + (k - 1) * Pool;
        }
        bareError /= float(n);
        result.bareSeconds += ThreadSeconds() - cpu;
        result.bareWallSeconds += WallSeconds() - wall;
    };
    for (int e = 0; e < epochs; ++e) {
        if (e % 2 == 0) {
            runEpoch();
            bareEpoch();
        } else {
            bareEpoch();
            runEpoch();
        }
        if (e == 0)
            result.rssAfterFirstEpochKb = MaxRssKb();
    }

    double cpu = ThreadSeconds(), wall = WallSeconds();
    const QList<float> runOutputs = run.finish(network);
    result.runSeconds += ThreadSeconds() - cpu;
    result.runWallSeconds += WallSeconds() - wall;
    cpu = ThreadSeconds();
    wall = WallSeconds();
    std::vector<float> bareOutputs(Pool);
    const float* outputs = fann_run(bare.get(), const_cast<float*>(inputs));
    std::copy_n(outputs, Pool, bareOutputs.begin());
    result.bareSeconds += ThreadSeconds() - cpu;
    result.bareWallSeconds += WallSeconds() - wall;

    result.rssAtEndKb = MaxRssKb();
    result.sameOutputs =
        std::equal(bareOutputs.begin(), bareOutputs.end(), runOutputs.begin(), runOutputs.end());
    result.sameClosingLine =
        closingLine ==
        QStringLiteral("training ended, closing mean square error %1").arg(FormatFixed(bareError, 6));
    return result;
}

void BM_TrainingRunVersusBareLoop(benchmark::State& state)
{
    const int epochs = EnvInt("TAMRA_BENCH_EPOCHS", 10000);
    const int repeats = std::max(1, EnvInt("TAMRA_BENCH_REPEATS", 3));
    std::mt19937 random(20240601);
    const QStringList history = RandomHistory(random, DrawCount, Guess, Pool);
    const Pairs pairs = ConvertPairs(history);

    for (auto _ : state) {
        std::vector<double> runTimes, bareTimes;
        bool allSame = true;
        const long rssBefore = MaxRssKb();
        std::printf("%d draws of %d/%d, %d epochs, %lld training steps per run\n", DrawCount, Guess, Pool,
                    epochs, static_cast<long long>(epochs) * (DrawCount - 1));
        for (int r = 0; r < repeats; ++r) {
            const Measurement m = MeasureOnce(history, pairs, epochs);
            runTimes.push_back(m.runSeconds);
            bareTimes.push_back(m.bareSeconds);
            allSame = allSame && m.sameOutputs && m.sameClosingLine;
            std::printf(
                "  repeat %d: CPU run %.3f s, bare loop %.3f s, ratio %.4f; wall ratio %.4f; outputs %s, "
                "closing line %s; max RSS after epoch 1 %ld kB, after the last %ld kB\n",
                r + 1, m.runSeconds, m.bareSeconds, m.runSeconds / m.bareSeconds,
                m.runWallSeconds / m.bareWallSeconds, m.sameOutputs ? "identical" : "DIFFERENT",
                m.sameClosingLine ? "identical" : "DIFFERENT", m.rssAfterFirstEpochKb, m.rssAtEndKb);
        }
        const long rssAfter = MaxRssKb();
        const double bestRun = *std::min_element(runTimes.begin(), runTimes.end());
        const double bestBare = *std::min_element(bareTimes.begin(), bareTimes.end());
        const double ratio = bestRun / bestBare;
        std::printf("best CPU time: run %.3f s, bare loop %.3f s, ratio %.4f (limit 1.03) %s\n", bestRun,
                    bestBare, ratio, ratio <= 1.03 ? "OK" : "OVER");
        std::printf("max RSS before %ld kB, after %ld kB\n", rssBefore, rssAfter);
        std::fflush(stdout);

        state.SetIterationTime(bestRun);
        state.counters["run_s"] = bestRun;
        state.counters["bare_s"] = bestBare;
        state.counters["ratio"] = ratio;
        state.counters["maxrss_growth_kB"] = double(rssAfter - rssBefore);
        if (!allSame)
            state.SkipWithError("the run and the bare loop did not train alike");
    }
}
BENCHMARK(BM_TrainingRunVersusBareLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
} // namespace

BENCHMARK_MAIN();
