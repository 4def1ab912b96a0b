#include "backtestcommand.h"

#include "backtest/backtest.h"
#include "backtest/backtestreport.h"
#include "backtest/shards.h"
#include "core/systemstore.h"
#include "core/tamraerror.h"
#include "platform/datafolder.h"

#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

// Rounds when none are asked for, as many as the history allows below that.
constexpr int DefaultRounds = 20;

const QCommandLineOption
    RoundsOption("rounds", "Test the newest R draws (default: 20, or fewer for a short history).", "R");
const QCommandLineOption EpochsOption("epochs", "Train E epochs a round (default: the system's epoch count).",
                                      "E");
const QCommandLineOption
    TicketsOption("tickets", "Draw T pseudo-random and T uniform tickets a round (default: 10).", "T");
const QCommandLineOption SeedOption("seed", "Seed S of every random draw (default: 1).", "S");
const QCommandLineOption JobsOption("jobs", "Train J rounds at once (default: one per core).", "J");
const QCommandLineOption CsvOption("csv", "Also write one row per round and strategy to FILE.", "FILE");
const QCommandLineOption JsonOption("json", "Print one JSON document instead of the table.");
const QCommandLineOption ShardOption("shard",
                                     "Run only the K-th of N slices of the rounds and print it as a part "
                                     "for \"tamra-cli merge\".",
                                     "K/N");

// A file the run could not write at its end is refused before the run.
QString UnwritablePathProblem(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    QString problem;
    if (file.isDir())
        problem = QStringLiteral("it is a folder");
    else if (!folder.isDir())
        problem = QStringLiteral("the folder %1 does not exist").arg(folder.filePath());
    else if (!folder.isWritable())
        problem = QStringLiteral("the folder %1 is not writable").arg(folder.filePath());
    else if (file.exists() && !file.isWritable())
        problem = QStringLiteral("the file is not writable");
    return problem.isEmpty() ? QString() : QStringLiteral("Unable to write to %1: %2.").arg(path, problem);
}

int RunBacktestCommand(const QStringList& arguments, CliStreams streams)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Replays the system's past: for every tested draw the network is trained on the older draws "
        "alone, and the tickets it would have given are scored against that draw and against the "
        "exact odds. Nothing is written to the data folder."));
    parser.addPositionalArgument(QStringLiteral("SYSTEM"), QStringLiteral("The system to test."));
    parser.addOptions({RoundsOption, EpochsOption, TicketsOption, SeedOption, JobsOption, CsvOption,
                       JsonOption, ShardOption});
    AddCommonOptions(parser);
    if (const std::optional<int> done = ParseCommandLine(parser, arguments, streams))
        return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return BadArguments(parser, streams,
                            positional.isEmpty() ? QStringLiteral("No system given.")
                                                 : QStringLiteral("Only one system can be given."));

    // A number out of its fixed range is as bad an argument as no number; only the rounds' ceiling
    // depends on the history, and the engine refuses that.
    constexpr qint64 intHigh = std::numeric_limits<int>::max();
    QString message;
    const auto rounds = WholeNumberOption(parser, RoundsOption, 1, intHigh, message);
    const auto epochs = WholeNumberOption(parser, EpochsOption, 1, intHigh, message);
    const auto tickets = WholeNumberOption(parser, TicketsOption, 0, MaxBacktestTickets, message);
    const auto seed = WholeNumberOption(parser, SeedOption, 0, std::numeric_limits<quint32>::max(), message);
    const auto jobs = WholeNumberOption(parser, JobsOption, 1, intHigh, message);
    const std::optional<TShard> shard =
        parser.isSet(ShardOption) ? ParseShard(parser.value(ShardOption)) : std::optional(TShard{});
    if (!shard)
        message = QStringLiteral("--shard needs K/N with K from 1 to N, not \"%1\".")
                      .arg(parser.value(ShardOption));
    else if (parser.isSet(ShardOption) && parser.isSet(CsvOption))
        message = QStringLiteral("--shard prints a part; the merge of the parts writes the CSV.");
    if (!message.isEmpty())
        return BadArguments(parser, streams, message);
    if (parser.isSet(CsvOption))
        if (const QString problem = UnwritablePathProblem(parser.value(CsvOption)); !problem.isEmpty())
            return Refuse(streams, problem);

    const QString dataFolder = CliDataFolder(parser);
    const QString configPath = ConfigurationFilePath(dataFolder);
    if (!QFileInfo::exists(configPath))
        return Refuse(
            streams,
            QStringLiteral("Unknown system \"%1\": there is no %2").arg(positional.first(), configPath));
    try {
        const std::optional<TStoredSystem> system = ReadStoredSystem(dataFolder, positional.first());
        if (!system)
            return Refuse(streams,
                          QStringLiteral("Unknown system \"%1\" in %2").arg(positional.first(), configPath));
        if (system->historyDropped)
            return Refuse(streams,
                          QStringLiteral("The history of \"%1\" cannot be read: its newest draw does not "
                                         "hold %2 numbers.")
                              .arg(system->settings.Name)
                              .arg(system->settings.Guess));
        TBacktestInput input;
        input.Settings = system->settings;
        input.History = system->history;
        input.Rounds = rounds ? int(*rounds) : std::min<int>(DefaultRounds, int(input.History.size()) - 2);
        if (epochs)
            input.Epochs = int(*epochs);
        if (tickets)
            input.Tickets = int(*tickets);
        if (seed)
            input.Seed = quint32(*seed);
        if (jobs)
            input.Jobs = int(*jobs);
        input.Shard = *shard;
        input = CheckedBacktestInput(input);

        TBacktestControl control;
        const bool terminal = isatty(fileno(stderr)) == 1;
        if (terminal)
            control.Progress = [&streams](int done, int total) {
                streams.err << QStringLiteral("\rround %1 of %2").arg(done).arg(total);
                if (done == total)
                    streams.err << '\n';
                streams.err.flush();
            };
        const TBacktestResult result = RunBacktest(input, control);

        if (parser.isSet(CsvOption)) {
            const QString error = SaveTextFile(parser.value(CsvOption), BacktestCsv(result).toUtf8());
            if (!error.isEmpty())
                return Refuse(streams, error);
        }
        if (parser.isSet(ShardOption))
            streams.out << QString::fromUtf8(BacktestPartJson(input, result));
        else if (parser.isSet(JsonOption))
            streams.out << QString::fromUtf8(BacktestJson(result));
        else
            streams.out << BacktestSummaryTable(result);
        streams.out.flush();
        return CliDone;
    } catch (const TamraError& error) {
        return Refuse(streams, error.text());
    }
}

} // namespace

CliCommand BacktestCommand()
{
    return {QStringLiteral("backtest"),
            QStringLiteral("Does it beat chance? A walk-forward test against the exact odds."),
            RunBacktestCommand};
}
