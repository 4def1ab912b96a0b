// Opening "Statistics..." on a history of 100,000 draws of a 6-of-49 system: the figures alone, and
// the whole window built, shown and painted on the offscreen platform. Goal: under 1 s.

#include "benchtools.h"
#include "dialogs/statisticswindow.h"
#include "statistics/statistics.h"

#include <QApplication>
#include <QElapsedTimer>

#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int DrawCount = 100000;
constexpr int Epochs = 10000;
constexpr double GoalMs = 1000;

TStatisticsInput BigSystem()
{
    std::mt19937 random(20261224);
    TStatisticsInput input;
    input.guess = 6;
    input.pool = 49;
    input.history = RandomHistory(random, DrawCount, input.guess, input.pool);
    std::uniform_real_distribution<double> output(0, 1);
    for (int n = 1; n <= 49; ++n)
        input.probabilities.append({n, output(random)});
    for (int e = 0; e < Epochs; ++e)
        input.trainingErrors.append(float(0.2 + 0.1 / (e + 1)));
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const TStatisticsInput input = BigSystem();

    QElapsedTimer timer;
    timer.start();
    const TDrawNumbers draws = ParseDraws(input.history);
    const double parseMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const TFrequency frequency = NumberFrequency(draws, 6, 49);
    const TGaps gaps = NumberGaps(draws, 6, 49);
    const double figuresMs = timer.nsecsElapsed() / 1e6;

    std::vector<double> openMs;
    for (int run = 0; run < 3; ++run) {
        timer.restart();
        TStatisticsWindow dialog(input);
        dialog.show();
        QApplication::processEvents();
        // Every tab painted once, as a user paging through them sees it.
        for (int tab = 0; tab < dialog.tabs()->count(); ++tab) {
            dialog.tabs()->setCurrentIndex(tab);
            dialog.grab();
        }
        openMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(openMs.begin(), openMs.end());
    const double open = openMs[1];
    std::printf("history of %d draws (frequency total %d, chance %.0f; longest gap %d)\n", DrawCount,
                std::accumulate(frequency.counts.cbegin(), frequency.counts.cend(), 0), frequency.chance,
                std::max_element(gaps.gaps.cbegin(), gaps.gaps.cend(), [](const TGap& a, const TGap& b) {
                    return a.draws < b.draws;
                })->draws);
    std::printf("figures: parsing %.1f ms, frequency and gaps %.1f ms\n", parseMs, figuresMs);
    std::printf(
        "window with %d training epochs, built, shown and all five tabs painted (median of 3): %.1f ms\n",
        Epochs, open);
    std::printf("goal %.0f ms: %.1fx under; %s\n", GoalMs, GoalMs / open, open < GoalMs ? "PASS" : "FAIL");
    return 0;
}
