// Loading and saving the configuration file at the sizes a long-lived system reaches.
#include "core/inifile.h"
#include "core/systemsettings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QStringList MakeHistory(int draws)
{
    QStringList history;
    history.reserve(draws);
    for (int draw = draws; draw >= 1; --draw) {
        QStringList numbers;
        for (int i = 0; i < 6; ++i)
            numbers.append(QString("%1").arg((draw * 7 + i * 11) % 49 + 1, 2, 10, QChar('0')));
        history.append(numbers.join(','));
    }
    return history;
}

void WriteConfiguration(const QString& path, int draws)
{
    TIniFile ini(path);
    TSystemSettings settings;
    settings.Name = "Lotto";
    settings.Guess = 6;
    settings.Pool = 49;
    WriteNewSystem(ini, settings);
    WriteHistory(ini, "Lotto", MakeHistory(draws));
    ini.flush();
}

void LoadAndReadHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tamra.conf");
    const int draws = int(state.range(0));
    WriteConfiguration(path, draws);
    for (auto _ : state) {
        const TIniFile ini(path);
        const QStringList history = ReadHistory(ini, "Lotto");
        if (history.size() != draws)
            state.SkipWithError("history lost on the way");
        benchmark::DoNotOptimize(history);
    }
    state.SetItemsProcessed(state.iterations() * draws);
}

void WriteHistoryAndFlush(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tamra.conf");
    const int draws = int(state.range(0));
    WriteConfiguration(path, draws);
    QStringList history = MakeHistory(draws);
    for (auto _ : state) {
        // A new round: the newest draw goes on top and the whole section is rewritten.
        history.prepend(history.takeLast());
        TIniFile ini(path);
        WriteHistory(ini, "Lotto", history);
        ini.flush();
    }
    state.SetItemsProcessed(state.iterations() * draws);
}

} // namespace

BENCHMARK(LoadAndReadHistory)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteHistoryAndFlush)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
