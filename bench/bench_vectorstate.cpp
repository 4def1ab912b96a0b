// Why a training run through the window was slower than the bare loop: the training library is plain
// SSE code, and Qt's AVX2 fill (used by every repaint) returns with the upper halves of the YMM
// registers in use. The same bare loop runs three ways: alone; after an 8-pixel QImage::fill before
// every epoch; and after the same fill through TFannNetwork::Train, which clears the upper halves.
// TAMRA_BENCH_EPOCHS (default 1000) sets the epochs; best of 3; 500 draws of a 7-of-39 system.

#include "benchtools.h"
#include "network/fannnetwork.h"

#include <QGuiApplication>
#include <QImage>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#include <floatfann.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int Guess = 7;
constexpr int Pool = 39;
constexpr int DrawCount = 500;

// XINUSE bit 2: the upper halves of the YMM registers hold something; -1 where the CPU cannot tell.
int UpperHalvesInUse()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) || !(eax & (1u << 2)))
        return -1;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low >> 2) & 1;
#else
    return -1;
#endif
}

struct Pairs
{
    std::vector<std::vector<float>> inputs;
    std::vector<std::vector<float>> targets; // targets[n]: all zero
};

Pairs MakePairs()
{
    std::mt19937 random(20240601);
    std::vector<int> pool(Pool);
    std::iota(pool.begin(), pool.end(), 1);
    Pairs pairs{std::vector<std::vector<float>>(DrawCount, std::vector<float>(Guess + 1)),
                std::vector<std::vector<float>>(DrawCount + 1, std::vector<float>(Pool))};
    for (int k = 0; k < DrawCount; ++k) {
        std::shuffle(pool.begin(), pool.end(), random);
        std::sort(pool.begin(), pool.begin() + Guess);
        for (int j = 0; j < Guess; ++j) {
            pairs.inputs[k][j] = float(pool[j]);
            pairs.targets[k][pool[j] - 1] = 1.0f;
        }
        pairs.inputs[k][Guess] = float(k);
    }
    return pairs;
}

enum class Way
{
    Alone,
    AfterFill,
    AfterFillThroughTheComponent
};

double Train(Way way, int epochs, const Pairs& pairs)
{
    TFannNetwork network;
    network.setStartingWeightsSeed(20240601);
    network.BuildLayers({QString::number(Guess + 1), "1", QString::number(Pool)});
    fann* ann = network.Handle();
    QImage strip(8, 1, QImage::Format_ARGB32_Premultiplied);
    const double start = ProcessSeconds();
    for (int e = 0; e < epochs; ++e) {
        if (way != Way::Alone)
            strip.fill(Qt::white);
        for (int k = DrawCount - 1; k >= 1; --k) {
            const int target = k != DrawCount - 1 ? k : (e == 0 ? DrawCount : 0);
            if (way == Way::AfterFillThroughTheComponent) {
                network.Train(pairs.inputs[k].data(), pairs.targets[target].data());
            } else {
                fann_reset_MSE(ann);
                fann_train(ann, const_cast<float*>(pairs.inputs[k].data()),
                           const_cast<float*>(pairs.targets[target].data()));
            }
        }
    }
    return ProcessSeconds() - start;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const char* setting = std::getenv("TAMRA_BENCH_EPOCHS");
    const int epochs = setting && *setting ? std::atoi(setting) : 1000;
    const Pairs pairs = MakePairs();

    QImage strip(8, 1, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    std::printf("upper halves in use right after QImage::fill: %d (1 yes, 0 no, -1 unknown)\n",
                UpperHalvesInUse());

    double best[3] = {1e300, 1e300, 1e300};
    for (int r = 0; r < 3; ++r)
        for (int way = 0; way < 3; ++way)
            best[way] = std::min(best[way], Train(Way(way), epochs, pairs));
    std::printf("%d epochs, %d draws of %d of %d, best of 3, CPU time\n", epochs, DrawCount, Guess, Pool);
    std::printf("bare loop:                                 %.3f s\n", best[0]);
    std::printf("after a fill each epoch:                   %.3f s, ratio %.3f\n", best[1],
                best[1] / best[0]);
    std::printf("after a fill, through TFannNetwork::Train: %.3f s, ratio %.3f\n", best[2],
                best[2] / best[0]);
    return 0;
}
