// Long use through the main window: cycles of "Add pseudo-random " (100,000 combinations), "Clear all"
// and "Recalculate network" on 500 draws of a 7-of-39 system, with the resident memory after each
// cycle. Resident memory should stay flat: less than 2 MB between cycles 10 and 30.
// TAMRA_BENCH_CYCLES (default 30), TAMRA_BENCH_EPOCHS (default 300) and TAMRA_BENCH_COMBINATIONS
// (default 100000) change the size.

#include "core/numberformat.h"
#include "dialogs/pseudorandomdialog.h"
#include "main/mainwindow.h"
#include "platform/prompter.h"
#include "quietprompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int Guess = 7;
constexpr int Pool = 39;
constexpr int DrawCount = 500;
constexpr double GoalMb = 2.0;

int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

double ResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the allocator hands out and what it holds from the system (all arenas, mmapped blocks included):
// a leak grows the first, fragmentation only the second.
struct HeapFigures
{
    double inUseMb;
    double heldMb;
};

HeapFigures Heap()
{
    const struct mallinfo2 info = mallinfo2();
    constexpr double Mb = 1024.0 * 1024.0;
    return {double(info.uordblks + info.hblkhd) / Mb, double(info.arena + info.hblkhd) / Mb};
}

// "Clear all" asks before it empties the list; everything else is answered "no".
class TClearingPrompter : public TQuietPrompter
{
public:
    bool confirmOkCancel(QWidget*, const QString& text) override
    {
        return text == QStringLiteral("Delete all combination from the list?");
    }
};

void WriteSystem(const QString& folder, int epochs)
{
    std::mt19937 random(20240601);
    std::vector<int> pool(Pool);
    std::iota(pool.begin(), pool.end(), 1);
    QString text = QString("[Lotto]\r\nGuess=%1\r\nPool=%2\r\nEpochCount=%3\r\nMost probable goes=0\r\n"
                           "Last match probability goes=0\r\nhistory=%4\r\n")
                       .arg(Guess)
                       .arg(Pool)
                       .arg(epochs)
                       .arg(DrawCount);
    // A prediction to draw the first batch from.
    for (int n = 1; n <= Pool; ++n)
        text += QString("p %1=%2\r\n").arg(n).arg(0.1 + n * 0.01);
    text += "[Lotto-Hist]\r\n";
    for (int d = 0; d < DrawCount; ++d) {
        std::shuffle(pool.begin(), pool.end(), random);
        std::vector<int> draw(pool.begin(), pool.begin() + Guess);
        std::sort(draw.begin(), draw.end());
        QStringList items;
        for (int number : draw)
            items.append(FormatTwoDigits(number));
        text += QString("%1=%2\r\n").arg(DrawCount - d).arg(items.join(','));
    }
    QDir().mkpath(folder + "/Tamra");
    QFile file(folder + "/Tamra/tamra.conf");
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TClearingPrompter prompter;
    TPrompter::install(&prompter);
    const int cycles = std::max(1, EnvInt("TAMRA_BENCH_CYCLES", 30));
    const int epochs = EnvInt("TAMRA_BENCH_EPOCHS", 300);
    const int combinations = EnvInt("TAMRA_BENCH_COMBINATIONS", 100000);

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    WriteSystem(home.path(), epochs);

    TMainWindow window;
    window.setDialogRunner([combinations](QDialog& dialog) {
        auto* random = qobject_cast<TPseudoRandomDialog*>(&dialog);
        if (!random)
            return int(QDialog::Rejected);
        random->findChild<QSpinBox*>("ed1")->setValue(combinations);
        random->findChild<QPushButton*>("btn1")->click();
        return random->result();
    });
    window.startUp();
    window.show();
    QCoreApplication::processEvents();

    const auto run = [&window](const char* name) {
        if (!window.executeAction(window.findChild<QAction*>(name)))
            qFatal("%s did not run", name);
    };
    std::printf("%d cycles of %d pseudo-random, \"Clear all\", \"Recalculate network\" (%d epochs, %d draws "
                "of %d of %d)\n",
                cycles, combinations, epochs, DrawCount, Guess, Pool);
    const HeapFigures start = Heap();
    std::printf("resident before the first cycle: %.1f MB; heap in use %.1f MB, held %.1f MB\n", ResidentMb(),
                start.inUseMb, start.heldMb);
    double atTen = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        run("ResCalculate");
        if (window.combinations().size() != combinations)
            qFatal("cycle %d added %lld combinations", cycle, (long long)window.combinations().size());
        run("ResClear");
        run("CalculateNetwork");
        QCoreApplication::processEvents();
        const double resident = ResidentMb();
        const HeapFigures heap = Heap();
        std::printf("  cycle %2d: resident %.1f MB; heap in use %.1f MB, held %.1f MB\n", cycle, resident,
                    heap.inUseMb, heap.heldMb);
        std::fflush(stdout);
        if (cycle == 10)
            atTen = resident;
    }
    const double atEnd = ResidentMb();
    if (cycles >= 10) {
        const double growth = atEnd - atTen;
        std::printf("resident after cycle 10: %.1f MB, after cycle %d: %.1f MB, difference %+.1f MB\n", atTen,
                    cycles, atEnd, growth);
        std::printf("difference %.1f MB %s %.0f MB: %s\n", growth, growth < GoalMb ? "<" : ">=", GoalMb,
                    growth < GoalMb ? "OK" : "FAILS");
    }
    TPrompter::install(nullptr);
    return 0;
}
