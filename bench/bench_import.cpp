// Reading and previewing a result file of 100,000 draws, as the import dialog does it: decode the
// lines, detect separator and mapping, check every row and merge with a history that overlaps.
#include "dialogs/importdialog.h"
#include "importer/drawimport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

constexpr int Rows = 100'000;
constexpr double LimitMs = 1000.0;

QByteArray ResultFile(QStringList* firstHalf)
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
        if (i < Rows / 2)
            firstHalf->prepend(sorted.join(u','));
        date = date.addDays(i % 2 ? 4 : 3);
    }
    return file;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList history;
    const QByteArray file = ResultFile(&history);
    std::printf("file: %d rows, %.1f MB; history: %lld draws overlapping its first half\n", Rows,
                file.size() / 1e6, static_cast<long long>(history.size()));

    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        const TDrawImport import(file, 6, 49);
        const TImportedDraws read = import.draws();
        const TMergeResult merged = MergeDraws(history, read.draws, TMergeMode::AddNewer, 6, 49);
        const QList<TImportRow> preview = import.dataRows(20);
        const double ms = timer.nsecsElapsed() / 1e6;
        best = std::min(best, ms);
        std::printf(
            "run %d: %.1f ms (%lld draws read, %lld refused, %d added, %d already in the history, %lld "
            "preview rows)\n",
            run + 1, ms, static_cast<long long>(read.draws.size()),
            static_cast<long long>(read.refused.size()), merged.added, merged.alreadyInHistory,
            static_cast<long long>(preview.size()));
    }
    // The same through the dialog: reading, the preview table and the counts on screen.
    double dialogBest = 1e9;
    for (int run = 0; run < 3; ++run) {
        TImportDialog dialog(history, 6, 49);
        QElapsedTimer timer;
        timer.start();
        dialog.setSource(file, QStringLiteral("results.csv"));
        const double ms = timer.nsecsElapsed() / 1e6;
        dialogBest = std::min(dialogBest, ms);
        std::printf("dialog run %d: %.1f ms (%d to add)\n", run + 1, ms, dialog.merge().added);
    }
    const double worst = std::max(best, dialogBest);
    std::printf("best: engine %.1f ms, dialog %.1f ms for %d rows, limit %.0f ms: %s\n", best, dialogBest,
                Rows, LimitMs, worst < LimitMs ? "FAST ENOUGH" : "TOO SLOW");
    return 0;
}
