#include "backtestcommand.h"

#include "backtest/backtest.h"
#include "backtest/backtestreport.h"
#include "backtest/estimate.h"
#include "core/systemstore.h"
#include "core/tamraerror.h"
#include "platform/datafolder.h"

#include <QFileInfo>
#include <QThread>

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

// The option's value as a whole number in the range, nothing when it is not given; a bad value is
// reported through message.
std::optional<qint64> NumberOption(const QCommandLineParser& parser, const QCommandLineOption& option,
                                   qint64 low, qint64 high, QString& message)
{
    if (!parser.isSet(option))
        return std::nullopt;
    const QString text = parser.value(option);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < low || value > high) {
        message = QStringLiteral("--%1 needs a whole number, not \"%2\".").arg(option.names().first(), text);
        return std::nullopt;
    }
    return value;
}

// "round 3 of 20" in place on the terminal, the line ended after the last.
void ShowProgress(const CliStreams& streams, const char* what, int done, int total)
{
    streams.err << QStringLiteral("\r%1 %2 of %3").arg(QLatin1String(what)).arg(done).arg(total);
    if (done == total)
        streams.err << '\n';
    streams.err.flush();
}

// A run of more than a minute says how long it will take before it starts.
void AnnounceLongRun(const CliStreams& streams, const TBacktestInput& input)
{
    constexpr double LongRunSeconds = 60;
    const double seconds = EstimatedBacktestSeconds(input, MeasureTrainingStepSeconds(input),
                                                    std::max(1, QThread::idealThreadCount()));
    if (seconds <= LongRunSeconds)
        return;
    const int jobs = std::min(*input.Jobs, input.Rounds);
    streams.err << QStringLiteral(
                       "This backtest will take %1 (%2 rounds of %3 epochs on %4 %5); Ctrl+C stops it.\n")
                       .arg(ApproximateDuration(seconds))
                       .arg(input.Rounds)
                       .arg(*input.Epochs)
                       .arg(jobs)
                       .arg(jobs == 1 ? QStringLiteral("job") : QStringLiteral("jobs"));
    streams.err.flush();
}

int RunBacktestCommand(const QStringList& arguments, CliStreams streams)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Replays the system's past: for every tested draw the network is trained on the older draws "
        "alone, and the tickets it would have given are scored against that draw and against the "
        "exact odds. Nothing is written to the data folder."));
    parser.addPositionalArgument(QStringLiteral("SYSTEM"), QStringLiteral("The system to test."));
    parser.addOptions(
        {RoundsOption, EpochsOption, TicketsOption, SeedOption, JobsOption, CsvOption, JsonOption});
    AddCommonOptions(parser);
    if (const std::optional<int> done = ParseCommandLine(parser, arguments, streams))
        return *done;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return BadArguments(parser, streams,
                            positional.isEmpty() ? QStringLiteral("No system given.")
                                                 : QStringLiteral("Only one system can be given."));

    // Ranges here only keep the numbers within int; the engine refuses what it cannot test.
    constexpr qint64 intLow = std::numeric_limits<int>::min();
    constexpr qint64 intHigh = std::numeric_limits<int>::max();
    QString message;
    const auto rounds = NumberOption(parser, RoundsOption, intLow, intHigh, message);
    const auto epochs = NumberOption(parser, EpochsOption, intLow, intHigh, message);
    const auto tickets = NumberOption(parser, TicketsOption, intLow, intHigh, message);
    const auto seed = NumberOption(parser, SeedOption, 0, std::numeric_limits<quint32>::max(), message);
    const auto jobs = NumberOption(parser, JobsOption, intLow, intHigh, message);
    if (!message.isEmpty())
        return BadArguments(parser, streams, message);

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
        input = CheckedBacktestInput(input);

        TBacktestControl control;
        const bool terminal = isatty(fileno(stderr)) == 1;
        if (terminal) {
            AnnounceLongRun(streams, input);
            control.Progress = [&streams](int done, int total) {
                ShowProgress(streams, "round", done, total);
            };
            control.SummaryProgress = [&streams](int done, int total) {
                ShowProgress(streams, "summary", done, total);
            };
        }
        const TBacktestResult result = RunBacktest(input, control);

        if (parser.isSet(CsvOption)) {
            const QString error = SaveTextFile(parser.value(CsvOption), BacktestCsv(result).toUtf8());
            if (!error.isEmpty())
                return Refuse(streams, error);
        }
        if (parser.isSet(JsonOption))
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
