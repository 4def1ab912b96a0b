// "Add most probable" on a list that already holds 1,000 to 1,000,000 combinations, in the working
// state alone (what tamra-cli runs) and through the main window (with its list view): the time of one
// add should not grow with the list. Goal: an add at 1,000,000 entries costs at most 3 times an add at
// 1,000 (thread CPU, median of the adds).
// TAMRA_BENCH_ADDS (default 15) sets the number of adds measured at each size; TAMRA_BENCH_LARGEST
// (default 1000000) the largest list.

#include "benchtools.h"
#include "core/combinationfile.h"
#include "core/workstate.h"
#include "main/mainwindow.h"
#include "platform/prompter.h"
#include "quietprompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double GoalRatio = 3.0;

void WriteSystem(const QString& home, int entries)
{
    QString text = QStringLiteral("[Lotto]\r\nGuess=6\r\nPool=49\r\nhistory=2\r\n");
    // A prediction, so that the most probable combination is known.
    for (int n = 1; n <= 49; ++n)
        text += QStringLiteral("p %1=%2\r\n").arg(n).arg(0.5 - n * 0.005);
    text += QStringLiteral("[Lotto-Hist]\r\n2=07,08,09,10,11,12\r\n1=01,02,03,04,05,06\r\n");
    const QString folder = home + QStringLiteral("/Tamra");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/tamra.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(file.fileName()));
    std::mt19937 random(20261225);
    QStringList list;
    list.reserve(entries);
    for (const std::vector<int>& draw : RandomDraws(random, entries, 6, 49)) {
        QStringList items;
        for (int number : draw)
            items.append(FormatTwoDigits(number));
        list.append(items.join(QLatin1Char(',')));
    }
    WriteCombinationFile(CombinationFilePath(folder + QLatin1Char('/'), QStringLiteral("Lotto")), list);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median thread CPU of one "Add most probable" on a list of the given length, in milliseconds, in
// the working state alone.
double MedianStateAddMs(int entries, int adds)
{
    QTemporaryDir home;
    WriteSystem(home.path(), entries);
    TWorkState state;
    state.startWorkspace(home.path() + QStringLiteral("/Tamra/"));
    state.loadSystem(QStringLiteral("Lotto"));
    if (state.combinations().size() != entries)
        qFatal("the list holds %lld, not %d", (long long)state.combinations().size(), entries);
    std::vector<double> costs;
    for (int i = 0; i < adds; ++i) {
        const double start = ThreadSeconds();
        state.addMostProbable();
        costs.push_back((ThreadSeconds() - start) * 1000.0);
    }
    if (state.combinations().size() != entries + adds)
        qFatal("%d adds left %lld entries", adds, (long long)state.combinations().size());
    return Median(costs);
}

// The same through the main window, its list view repainted after each add.
double MedianWindowAddMs(int entries, int adds)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    WriteSystem(home.path(), entries);
    TMainWindow window;
    window.startUp();
    window.show();
    QCoreApplication::processEvents();
    if (window.combinations().size() != entries)
        qFatal("the list holds %lld, not %d", (long long)window.combinations().size(), entries);
    QAction* add = window.findChild<QAction*>(QStringLiteral("AddMostProbable"));
    std::vector<double> costs;
    for (int i = 0; i < adds; ++i) {
        const double start = ThreadSeconds();
        window.executeAction(add);
        QCoreApplication::processEvents();
        costs.push_back((ThreadSeconds() - start) * 1000.0);
    }
    if (window.combinations().size() != entries + adds)
        qFatal("%d adds left %lld entries", adds, (long long)window.combinations().size());
    return Median(costs);
}

// Prints the figures of one way of adding and its verdict; true when it meets the goal.
bool Measure(const char* name, double (*medianAddMs)(int, int), int adds, int largest)
{
    std::printf("%s, median thread CPU of %d adds\n", name, adds);
    double first = 0;
    double last = 0;
    for (int entries = 1000; entries <= largest; entries *= 10) {
        const double ms = medianAddMs(entries, adds);
        std::printf("  %8d entries: %.3f ms an add\n", entries, ms);
        std::fflush(stdout);
        if (entries == 1000)
            first = ms;
        last = ms;
    }
    const double ratio = last / std::max(first, 1e-6);
    const bool met = ratio <= GoalRatio;
    std::printf("  an add at %d entries costs %.2f times one at 1000: %s (goal at most %.0f)\n", largest,
                ratio, met ? "OK" : "FAILS", GoalRatio);
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TQuietPrompter prompter;
    TPrompter::install(&prompter);
    const int adds = std::max(3, EnvInt("TAMRA_BENCH_ADDS", 15));
    const int largest = std::max(1000, EnvInt("TAMRA_BENCH_LARGEST", 1000000));

    Measure("\"Add most probable\" in the working state (tamra-cli)", &MedianStateAddMs, adds, largest);
    Measure("\"Add most probable\" through the window", &MedianWindowAddMs, adds, largest);
    TPrompter::install(nullptr);
    return 0;
}
