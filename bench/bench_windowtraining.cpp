// "Recalculate network" as the user runs it, through the main window with its progress field and event
// processing, against a bare loop of the same FANN calls on the same number of pairs, in one process.
// TAMRA_BENCH_EPOCHS (default 10000) sets the epochs; the history is 500 draws of a 7-of-39 system.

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

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int Guess = 7;
constexpr int Pool = 39;
constexpr int DrawCount = 500;
constexpr unsigned StartingWeightsSeed = 20240601;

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

double WindowRun(int epochs, const std::vector<std::vector<int>>& draws)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    WriteSystem(home.path(), draws, epochs);
    TMainForm window;
    window.FormCreate();
    window.show();
    QCoreApplication::processEvents();
    const double start = ThreadSeconds();
    window.ExecuteAction(window.findChild<QAction*>("CalculateNetwork"));
    const double seconds = ThreadSeconds() - start;
    if (!window.Messages().contains("network training started"))
        qFatal("the window did not train");
    for (const QString& line : window.Messages())
        if (line.startsWith("training ended"))
            std::printf("window: %s\n", qPrintable(line));
    return seconds;
}

// The same library calls on the same pairs as the run (the target of a step is the draw the working
// draw held when the step began), the pairs made beforehand.
double BareLoop(int epochs, const std::vector<std::vector<int>>& draws)
{
    TFannNetwork network;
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
    const double start = ThreadSeconds();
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
    const double seconds = ThreadSeconds() - start;
    std::printf("bare:   training ended, closing mean square error %s\n",
                qPrintable(FormatFixed(error / n, 6)));
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TQuietPrompter prompter;
    TPrompter::install(&prompter);
    const int epochs = EnvInt("TAMRA_BENCH_EPOCHS", 10000);
    std::mt19937 random(20240601);
    const auto draws = RandomDraws(random, DrawCount, Guess, Pool);

    // The two sides take turns, so that a change of machine load falls on both alike; best of each.
    const int repeats = 3;
    double window = 1e300;
    double bare = 1e300;
    // One fixed seed for every network built gives both sides the same starting weights, so that they
    // do the same arithmetic.
    const TFannFixedSeed fixedSeed(StartingWeightsSeed);
    for (int r = 0; r < repeats; ++r) {
        bare = std::min(bare, BareLoop(epochs, draws));
        window = std::min(window, WindowRun(epochs, draws));
    }
    std::printf("epochs %d, history %d draws of %d of %d\n", epochs, DrawCount, Guess, Pool);
    std::printf("through the window: %.3f s CPU (best of %d)\n", window, repeats);
    std::printf("bare FANN loop:     %.3f s CPU (best of %d)\n", bare, repeats);
    std::printf("ratio:              %.4f\n", window / bare);
    TPrompter::install(nullptr);
    return 0;
}
