// "Recalculate network" as the user runs it, through the main window with its progress field and event
// processing, against a bare loop of the same FANN calls on the same pairs from the same starting
// weights, in one process. Both sides are timed by the wall clock and by the CPU time of every thread
// of the process, so that work moved to another thread is counted. The window may cost at most 3 %
// more on both. The two sides run in interleaved pairs and the verdict is the median of the pairs'
// ratios, which a shared machine's changing load leaves standing where a best or a mean would move.
// Both sides keep to the core the bench starts on: on a shared machine a new thread can land on a
// busier core than the one the bare loop had, which moves a pair's ratio by more than the window costs.
// The window's thread then shares that core with the worker, so the wall time holds both; the CPU
// times count them apart. TAMRA_BENCH_PIN=0 lets the scheduler place the threads.
// TAMRA_BENCH_EPOCHS (default "2000,10000") lists the epoch counts, TAMRA_BENCH_PAIRS (default 15, at
// least 9) the pairs; the history is 500 draws of a 7-of-39 system. TAMRA_BENCH_SIDE=window or bare
// runs that side alone, for counters such as perf stat's.

#include "benchtools.h"
#include "main/fmain.h"
#include "network/fannnetwork.h"
#include "platform/prompter.h"
#include "quietprompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <floatfann.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Guess = 7;
constexpr int Pool = 39;
constexpr int DrawCount = 500;
constexpr unsigned StartingWeightsSeed = 20240601;

constexpr double Limit = 1.03;

// Wall time, the CPU time of all threads of the process, the finished ones included, and that of the
// calling thread, which is the window's on the window side.
struct Cost
{
    double wall = 0;
    double cpu = 0;
    double ownThreadCpu = 0;

    static Cost Now() { return {ClockSeconds(CLOCK_MONOTONIC), ProcessSeconds(), ThreadSeconds()}; }
    Cost operator-(const Cost& start) const
    {
        return {wall - start.wall, cpu - start.cpu, ownThreadCpu - start.ownThreadCpu};
    }
};

struct Side
{
    Cost cost;
    QString closingError;
};

void WriteSystem(const QString& folder, const std::vector<std::vector<int>>& draws, int epochs)
{
    QString text = QString("[Lotto]\r\nGuess=%1\r\nPool=%2\r\nEpochCount=%3\r\nMost probable goes=0\r\n"
                           "Last match probability goes=0\r\nhistory=%4\r\n[Lotto-Hist]\r\n")
                       .arg(Guess)
                       .arg(Pool)
                       .arg(epochs)
                       .arg(draws.size());
    for (size_t i = 0; i < draws.size(); ++i)
        text += QString("%1=%2\r\n").arg(draws.size() - i).arg(DrawText(draws[i]));
    QDir().mkpath(folder + "/Tamra");
    QFile file(folder + "/Tamra/tamra.conf");
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

Side WindowRun(int epochs, const std::vector<std::vector<int>>& draws)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    WriteSystem(home.path(), draws, epochs);
    TMainForm window;
    window.FormCreate();
    // The same starting weights on both sides, so that they do the same arithmetic.
    window.network().setStartingWeightsSeed(StartingWeightsSeed);
    window.show();
    QCoreApplication::processEvents();
    const Cost start = Cost::Now();
    window.executeAction(window.findChild<QAction*>("CalculateNetwork"));
    // The window's own repaint after the run belongs to the run.
    QCoreApplication::processEvents();
    Side side{Cost::Now() - start, {}};
    const QString closing = QStringLiteral("training ended, closing mean square error ");
    for (const QString& line : window.messages())
        if (line.startsWith(closing))
            side.closingError = line.mid(closing.size());
    if (side.closingError.isEmpty())
        qFatal("the window did not train");
    return side;
}

// The same library calls on the same pairs as the run (the target of a step is the draw the working
// draw held when the step began), the pairs made beforehand.
Side BareLoop(int epochs, const std::vector<std::vector<int>>& draws)
{
    const Cost start = Cost::Now();
    TFannNetwork network;
    network.setStartingWeightsSeed(StartingWeightsSeed);
    network.BuildLayers({QString::number(Guess + 1), "1", QString::number(Pool)});
    fann* ann = network.Handle();
    const int n = int(draws.size());
    std::vector<std::vector<float>> inputs(n, std::vector<float>(Guess + 1));
    std::vector<std::vector<float>> targets(n + 1, std::vector<float>(Pool)); // targets[n]: all zero
    for (int k = 0; k < n; ++k) {
        for (int j = 0; j < Guess; ++j)
            inputs[k][j] = float(draws[k][j]);
        inputs[k][Guess] = float(k);
        for (int number : draws[k])
            targets[k][number - 1] = 1.0f;
    }
    float error = 0;
    for (int e = 0; e < epochs; ++e) {
        error = 0;
        for (int k = n - 1; k >= 1; --k) {
            const int target = k != n - 1 ? k : (e == 0 ? n : 0); // n: the all-zero target
            fann_reset_MSE(ann);
            fann_train(ann, inputs[k].data(), targets[target].data());
            error += fann_get_MSE(ann);
        }
    }
    // The prediction, as the run makes it.
    std::vector<float> prediction(inputs[0]);
    prediction[Guess] = float(n);
    volatile float first = fann_run(ann, prediction.data())[0];
    (void)first;
    return {Cost::Now() - start, FormatFixed(error / float(n), 6)};
}

void Verdict(const char* what, double ratio)
{
    std::printf("%-5s paired median ratio %.3f %s %.2f: %s\n", what, ratio, ratio <= Limit ? "\u2264" : ">",
                Limit, ratio <= Limit ? "OK" : "FAILS");
}

void Measure(int epochs, int pairs, const std::vector<std::vector<int>>& draws)
{
    // The two sides take turns, each first in every other pair, so that a change of machine load falls
    // on both alike.
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    std::vector<double> windowThreadShares;
    QString windowError;
    QString bareError;
    bool sameErrors = true;
    for (int pair = 0; pair < pairs; ++pair) {
        Side bare;
        Side window;
        if (pair % 2 == 0) {
            bare = BareLoop(epochs, draws);
            window = WindowRun(epochs, draws);
        } else {
            window = WindowRun(epochs, draws);
            bare = BareLoop(epochs, draws);
        }
        const Cost& w = window.cost;
        const Cost& b = bare.cost;
        const double workerCpu = w.cpu - w.ownThreadCpu;
        wallRatios.push_back(w.wall / b.wall);
        cpuRatios.push_back(w.cpu / b.cpu);
        windowThreadShares.push_back(w.ownThreadCpu / workerCpu);
        std::printf("  pair %2d: window %.3f s wall, %.3f s CPU (its own thread %.4f s); bare %.3f s wall, "
                    "%.3f s CPU; ratios %.3f wall, %.3f CPU\n",
                    pair + 1, w.wall, w.cpu, w.ownThreadCpu, b.wall, b.cpu, wallRatios.back(),
                    cpuRatios.back());
        std::fflush(stdout);
        windowError = window.closingError;
        bareError = bare.closingError;
        sameErrors = sameErrors && windowError == bareError;
    }
    std::printf("%d epochs, history %d draws of %d of %d, %d interleaved pairs, limit %.2f\n", epochs,
                DrawCount, Guess, Pool, pairs, Limit);
    Verdict("wall:", Median(wallRatios));
    Verdict("CPU:", Median(cpuRatios));
    std::printf("the window's thread: median %.2f %% of the worker's CPU\n",
                100 * Median(windowThreadShares));
    std::printf("closing error: window %s, bare %s (%s)\n\n", qPrintable(windowError), qPrintable(bareError),
                sameErrors ? "same in every pair" : "DIFFERENT");
    std::fflush(stdout);
}

void MeasureOneSide(const QString& name, int epochs, int runs, const std::vector<std::vector<int>>& draws)
{
    for (int r = 0; r < runs; ++r) {
        const Side side = name == "window" ? WindowRun(epochs, draws) : BareLoop(epochs, draws);
        std::printf("%s, %d epochs: %.3f s wall, %.3f s CPU, closing error %s\n", qPrintable(name), epochs,
                    side.cost.wall, side.cost.cpu, qPrintable(side.closingError));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TQuietPrompter prompter;
    TPrompter::install(&prompter);
    const char* setting = std::getenv("TAMRA_BENCH_EPOCHS");
    const QStringList epochCounts =
        QString::fromLocal8Bit(setting && *setting ? setting : "2000,10000").split(',', Qt::SkipEmptyParts);
    const int pairs = std::max(9, EnvInt("TAMRA_BENCH_PAIRS", 15));
    std::mt19937 random(20240601);
    const auto draws = RandomDraws(random, DrawCount, Guess, Pool);
    if (EnvInt("TAMRA_BENCH_PIN", 1) != 0) {
        const int core = sched_getcpu();
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        if (core >= 0 && sched_setaffinity(0, sizeof one, &one) == 0)
            std::printf("both sides on core %d\n", core);
        else
            std::printf("both sides where the scheduler puts them: the core could not be kept\n");
    }
    const QString side = qEnvironmentVariable("TAMRA_BENCH_SIDE");
    for (const QString& epochs : epochCounts) {
        if (side == "window" || side == "bare")
            MeasureOneSide(side, epochs.toInt(), pairs, draws);
        else
            Measure(epochs.toInt(), pairs, draws);
    }
    TPrompter::install(nullptr);
    return 0;
}
