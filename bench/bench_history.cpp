#include "dialogs/historyeditor.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// A refusal must end the run with its text, not wait for a click on a box nobody sees.
class TFailingPrompter final : public TPrompter
{
public:
    bool confirmOkCancel(QWidget*, const QString&) override { return false; }
    bool confirmYesNo(QWidget*, const QString&, TAnswer) override { return false; }
    void message(QWidget*, const QString&) override {}
    void error(QWidget*, const QString& text) override { lastError = text; }
    void beepError() override {}
    void beepInfo() override {}
    QString lastError;
};

// A pasted history as users bring it: unordered numbers, blanks around the commas, a blank line now
// and then.
QString PastedHistory(int draws)
{
    QStringList lines;
    quint32 seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 134775813u + 1u;
        return int((quint64(seed) * quint64(range)) >> 32);
    };
    for (int i = 0; i < draws; ++i) {
        QList<int> numbers;
        while (numbers.size() < 7) {
            const int number = next(39) + 1;
            if (!numbers.contains(number))
                numbers << number;
        }
        QStringList items;
        for (int number : numbers)
            items << QString::number(number);
        lines << items.join(QStringLiteral(" , "));
        if (i % 50 == 0)
            lines << QStringLiteral("   ");
    }
    return lines.join(QLatin1Char('\n'));
}

void BM_HistoryNextAndSave(benchmark::State& state)
{
    TFailingPrompter prompter;
    TPrompter::install(&prompter);
    const QString pasted = PastedHistory(int(state.range(0)));
    for (auto _ : state) {
        THistoryEditor dialog({}, 7, 39);
        dialog.drawsEditor()->setPlainText(pasted);
        dialog.nextButton()->click();
        if (dialog.pages()->currentWidget() != dialog.checkPage()) {
            state.SkipWithError(qPrintable(prompter.lastError));
            break;
        }
        dialog.saveAndExitButton()->click();
        const QStringList history = dialog.history();
        if (dialog.result() != QDialog::Accepted || history.size() != state.range(0)) {
            state.SkipWithError("the history did not come back whole");
            break;
        }
        benchmark::DoNotOptimize(history.constData());
    }
    TPrompter::install(nullptr);
}
BENCHMARK(BM_HistoryNextAndSave)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
