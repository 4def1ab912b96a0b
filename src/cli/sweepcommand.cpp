#include "sweepcommand.h"

#include "backtest/backtestreport.h"
#include "backtest/sweep.h"
#include "backtestsystem.h"
#include "core/tamraerror.h"

#include <limits>

namespace {

constexpr int DefaultRounds = 20;

const QCommandLineOption
    GridOption("grid",
               "The settings to try: \"KEY=VALUE,VALUE; KEY=VALUE,...\" with the keys of the "
               "system's network settings (EpochCount, MiddleLayers, Alpha, Momentum, "
               "TeachRate, Activation Function Hidden, Activation Function Output).",
               "GRID");
const QCommandLineOption
    RoundsOption("rounds", "Test the newest R draws (default: 20, or fewer for a short history).", "R");
const QCommandLineOption
    HoldoutOption("holdout",
                  "Keep the newest H of them to confirm the best setting (default: a quarter "
                  "of the rounds, at least 1).",
                  "H");
const QCommandLineOption
    TicketsOption("tickets", "Draw T pseudo-random and T uniform tickets a round (default: 10).", "T");
const QCommandLineOption SeedOption("seed", "Seed S of every random draw (default: 1).", "S");
const QCommandLineOption JobsOption("jobs", "Train J rounds at once (default: one per core).", "J");
const QCommandLineOption CsvOption("csv", "Also write one row per setting to FILE.", "FILE");
const QCommandLineOption JsonOption("json", "Print one JSON document instead of the table.");

int RunSweepCommand(const QStringList& arguments, CliStreams streams)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Backtests every combination of the settings in the grid on the same rounds, ranks them on the older "
        "rounds by the Brier score of their outputs and the matches of the most probable ticket, and "
        "confirms the best on the newest rounds, which played no part in choosing it. Nothing is written to "
        "the data folder."));
    parser.addPositionalArgument(QStringLiteral("SYSTEM"), QStringLiteral("The system to test."));
    parser.addOptions({GridOption, RoundsOption, HoldoutOption, TicketsOption, SeedOption, JobsOption,
                       CsvOption, JsonOption});
    AddCommonOptions(parser);
    if (const std::optional<int> done = ParseCommandLine(parser, arguments, streams))
        return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return BadArguments(parser, streams,
                            positional.isEmpty() ? QStringLiteral("No system given.")
                                                 : QStringLiteral("Only one system can be given."));
    if (!parser.isSet(GridOption))
        return BadArguments(parser, streams, QStringLiteral("No --grid given."));

    constexpr qint64 intHigh = std::numeric_limits<int>::max();
    QString message;
    const auto rounds = WholeNumberOption(parser, RoundsOption, 2, intHigh, message);
    const auto holdout = WholeNumberOption(parser, HoldoutOption, 1, intHigh, message);
    const auto tickets = WholeNumberOption(parser, TicketsOption, 0, MaxBacktestTickets, message);
    const auto seed = WholeNumberOption(parser, SeedOption, 0, std::numeric_limits<quint32>::max(), message);
    const auto jobs = WholeNumberOption(parser, JobsOption, 1, intHigh, message);
    QList<TSweepAxis> grid;
    try {
        grid = ParseSweepGrid(parser.value(GridOption));
    } catch (const TamraError& error) {
        message = error.text();
    }
    if (!message.isEmpty())
        return BadArguments(parser, streams, message);
    if (parser.isSet(CsvOption))
        if (const QString problem = UnwritablePathProblem(parser.value(CsvOption)); !problem.isEmpty())
            return Refuse(streams, problem);

    try {
        int exitCode = CliDone;
        const std::optional<TStoredSystem> system =
            BacktestSystem(CliDataFolder(parser), positional.first(), streams, exitCode);
        if (!system)
            return exitCode;
        TSweepInput input;
        input.Settings = system->settings;
        input.History = system->history;
        input.Grid = grid;
        input.Rounds = rounds ? int(*rounds) : std::min<int>(DefaultRounds, int(input.History.size()) - 2);
        input.Holdout = holdout ? int(*holdout) : std::max(1, input.Rounds / 4);
        if (tickets)
            input.Tickets = int(*tickets);
        if (seed)
            input.Seed = quint32(*seed);
        if (jobs)
            input.Jobs = int(*jobs);
        TBacktestControl control;
        control.Progress = TerminalProgress(streams);
        const TSweepResult result = RunSweep(input, control);

        if (parser.isSet(CsvOption)) {
            const QString error = SaveTextFile(parser.value(CsvOption), SweepCsv(result).toUtf8());
            if (!error.isEmpty())
                return Refuse(streams, error);
        }
        streams.out << (parser.isSet(JsonOption) ? QString::fromUtf8(SweepJson(result)) : SweepTable(result));
        streams.out.flush();
        return CliDone;
    } catch (const TamraError& error) {
        return Refuse(streams, error.text());
    }
}

} // namespace

CliCommand SweepCommand()
{
    return {
        QStringLiteral("sweep"),
        QStringLiteral("Which network settings work best? A backtest of each, confirmed on held-out rounds."),
        RunSweepCommand};
}
