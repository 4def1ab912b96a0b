#include "core/randomgen.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Weights as a trained network of a 6-of-49 game leaves them: most numbers between 5 and 30, a few
// near zero and a few high.
std::array<qint32, 100> RealisticWeights()
{
    std::array<qint32, 100> weights{};
    for (int n = 1; n <= 49; ++n)
        weights[std::size_t(n)] = qint32(std::lround(17.0 + 13.0 * std::sin(n * 1.7) * std::cos(n * 0.3)));
    weights[11] = 0;
    weights[29] = 0;
    weights[40] = 95;
    return weights;
}

void BM_DrawWeighted6of49(benchmark::State& state)
{
    const std::array<qint32, 100> weights = RealisticWeights();
    TRandomGenerator random(20240601);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawWeightedCombination(random, weights, 49, 6));
    state.counters["combinations"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawWeighted6of49);

// A batch of the size the dialog offers at most by default, drawn as one run.
void BM_Draw100000Combinations(benchmark::State& state)
{
    const std::array<qint32, 100> weights = RealisticWeights();
    TRandomGenerator random(20240601);
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i)
            benchmark::DoNotOptimize(DrawWeightedCombination(random, weights, 49, 6));
    }
    state.counters["combinations"] =
        benchmark::Counter(double(state.iterations()) * 100000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Draw100000Combinations)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
