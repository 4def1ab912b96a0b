// Reading a result file of a million draws as tamra-cli and the import dialog do it: read the file,
// decode the lines, detect separator and mapping, check every row and merge with a history whose
// newest draws the file repeats. Prints the time and the peak memory of each run, and a verdict.
#include "dialogs/importdialog.h"
#include "importer/drawimport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <malloc.h>
#include <utility>

namespace {

constexpr int Rows = 1'000'000;
constexpr int HistoryDraws = 10'000; // a long real history; the file holds it and goes on
constexpr double LimitMs = 2000.0;
constexpr double LimitMb = 300.0;

// The file's text, and its first HistoryDraws draws as a history holds them (newest first).
QByteArray ResultFile(QStringList* history)
{
    QByteArray file = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Zusatzzahl;Jackpot\r\n";
    quint32 seed = 4711;
    const auto next = [&seed](int range) {
        seed = seed * 134775813u + 1u;
        return int((quint64(seed) * quint64(range)) >> 32);
    };
    QDate date(1800, 1, 1);
    for (int i = 0; i < Rows; ++i) {
        QList<int> numbers;
        while (numbers.size() < 6) {
            const int n = next(49) + 1;
            if (!numbers.contains(n))
                numbers << n;
        }
        QByteArray line = date.toString("dd.MM.yyyy").toUtf8();
        QStringList sorted;
        for (int n : numbers) {
            line += ';' + QByteArray::number(n);
            sorted << QString::number(n).rightJustified(2, u'0');
        }
        line += ';' + QByteArray::number(next(10)) + ";1.000.000,00\r\n";
        file += line;
        sorted.sort();
        if (i < HistoryDraws)
            history->prepend(sorted.join(u','));
        // Three draws a day, as a daily game has them, keep a million dates within four-digit years.
        if (i % 3 == 2)
            date = date.addDays(1);
    }
    return file;
}

// The process's peak resident memory is counted afresh from here (Linux, glibc).
void ResetPeakMemory()
{
    // What earlier runs freed goes back first, so that only this run's memory counts: the reading
    // thread allocates from an arena of its own and would not reuse it.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double StatusMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

struct Figures
{
    double ms = 1e9;
    double peakMb = 0;
};

void Keep(Figures& best, double ms, double peakMb)
{
    best.ms = std::min(best.ms, ms);
    best.peakMb = std::max(best.peakMb, peakMb);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList history;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("results.csv"));
    {
        const QByteArray file = ResultFile(&history);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size()) {
            std::printf("cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("file: %d rows, %.1f MB; history: %lld draws, the file's first\n", Rows,
                    file.size() / 1e6, static_cast<long long>(history.size()));
    }

    // As tamra-cli does it: the bytes go once decoded.
    Figures engine;
    for (int run = 0; run < 3; ++run) {
        ResetPeakMemory();
        const double before = StatusMb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        TFileReadResult file = ReadImportFile(path);
        const TDrawImport import(std::exchange(file.bytes, QByteArray()), 6, 49);
        const double splitMs = timer.nsecsElapsed() / 1e6;
        const TImportedDraws read = import.draws();
        const double readMs = timer.nsecsElapsed() / 1e6;
        const TMergeResult merged = MergeDraws(history, read.draws, TMergeMode::AddNewer, 6, 49);
        const double ms = timer.nsecsElapsed() / 1e6;
        const double peak = StatusMb("VmHWM:");
        Keep(engine, ms, peak);
        std::printf("run %d: %.1f ms (file, lines and mapping %.1f, draws %.1f, merge %.1f; %lld draws read, "
                    "%lld refused, %d added, %d already in the history), peak %.0f MB (%.0f MB before)\n",
                    run + 1, ms, splitMs, readMs - splitMs, ms - readMs,
                    static_cast<long long>(read.draws.size()), static_cast<long long>(read.refused.size()),
                    merged.added, merged.alreadyInHistory, peak, before);
    }
    // The same through the dialog: reading, the preview table and the counts on screen.
    Figures dialogFigures;
    for (int run = 0; run < 3; ++run) {
        TImportDialog dialog(history, 6, 49);
        ResetPeakMemory();
        const double before = StatusMb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        TFileReadResult file = ReadImportFile(path);
        QEventLoop shown;
        QObject::connect(&dialog, &TImportDialog::previewShown, &shown, &QEventLoop::quit);
        dialog.setSource(std::exchange(file.bytes, QByteArray()), QStringLiteral("results.csv"));
        const double setSourceMs = timer.nsecsElapsed() / 1e6; // the window waits no longer than this
        shown.exec();
        const double ms = timer.nsecsElapsed() / 1e6;
        const double peak = StatusMb("VmHWM:");
        Keep(dialogFigures, ms, peak);
        std::printf(
            "dialog run %d: %.1f ms (%d to add; the window busy for %.1f ms of it), peak %.0f MB (%.0f "
            "MB before)\n",
            run + 1, ms, dialog.merge().added, setSourceMs, peak, before);
    }
    const bool fast = std::max(engine.ms, dialogFigures.ms) < LimitMs;
    const bool small = std::max(engine.peakMb, dialogFigures.peakMb) < LimitMb;
    std::printf("best: engine %.1f ms, dialog %.1f ms for %d rows, limit %.0f ms: %s; peak: engine %.0f MB, "
                "dialog %.0f MB, limit %.0f MB: %s\n",
                engine.ms, dialogFigures.ms, Rows, LimitMs, fast ? "FAST ENOUGH" : "TOO SLOW", engine.peakMb,
                dialogFigures.peakMb, LimitMb, small ? "SMALL ENOUGH" : "TOO LARGE");
    return 0;
}
