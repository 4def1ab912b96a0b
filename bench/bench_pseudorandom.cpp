// A batch of pseudo-random combinations drawn and shown in the list through the window, as the user
// gets it from "Add pseudo-random ".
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
#include <benchmark/benchmark.h>

namespace {

void WriteSystem(const QString& folder)
{
    QString text = "[Lotto]\r\nGuess=6\r\nPool=49\r\nhistory=1\r\n";
    for (int n = 1; n <= 49; ++n)
        text += QString("p %1=%2\r\n").arg(n).arg(0.05 + (n % 7) * 0.1);
    text += "[Lotto-Hist]\r\n1=01,02,03,04,05,06\r\n";
    QDir().mkpath(folder + "/Tamra");
    QFile file(folder + "/Tamra/tamra.conf");
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

void BM_PseudoRandomBatch(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    WriteSystem(home.path());
    TQuietPrompter prompter;
    TPrompter::install(&prompter);
    for (auto _ : state) {
        state.PauseTiming();
        TMainWindow window;
        window.setDialogRunner([count](QDialog& dialog) {
            auto* random = qobject_cast<TPseudoRandomDialog*>(&dialog);
            if (!random)
                return int(QDialog::Rejected);
            random->findChild<QSpinBox*>("ed3")->setValue(count);
            random->findChild<QPushButton*>("btn3")->click();
            return random->result();
        });
        window.startUp();
        window.show();
        state.ResumeTiming();
        window.executeAction(window.findChild<QAction*>("ResCalculate"));
        QCoreApplication::processEvents(); // the list shows the batch
        state.PauseTiming();
        if (window.combinations().size() != count)
            state.SkipWithError("the batch is incomplete");
        window.close();
        state.ResumeTiming();
    }
    TPrompter::install(nullptr);
    state.counters["combinations/s"] =
        benchmark::Counter(double(count) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PseudoRandomBatch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
