#include "mergecommand.h"

#include "backtest/backtestreport.h"
#include "backtest/shards.h"
#include "core/tamraerror.h"

#include <QFile>

namespace {

const QCommandLineOption JsonOption("json", "Print one JSON document instead of the table.");
const QCommandLineOption CsvOption("csv", "Print one row per round and strategy instead of the table.");

int RunMergeCommand(const QStringList& arguments, CliStreams streams)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Combines the parts that \"tamra-cli backtest --shard K/N\" or \"tamra-cli sweep --shard "
        "K/N\" printed into exactly what the run on one machine prints."));
    parser.addPositionalArgument(QStringLiteral("PARTS"), QStringLiteral("The part files, in any order."),
                                 QStringLiteral("PARTS..."));
    parser.addOptions({JsonOption, CsvOption});
    AddCommonOptions(parser);
    if (const std::optional<int> done = ParseCommandLine(parser, arguments, streams))
        return *done;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return BadArguments(parser, streams, QStringLiteral("No parts given."));
    if (parser.isSet(JsonOption) && parser.isSet(CsvOption))
        return BadArguments(parser, streams, QStringLiteral("--json and --csv cannot be given together."));

    QList<TBacktestPart> parts;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Refuse(streams, QStringLiteral("Unable to read %1: %2").arg(path, file.errorString()));
        parts.append({path, file.readAll()});
    }
    try {
        if (IsSweepPart(parts.first().json)) {
            const TSweepResult result = MergeSweepParts(parts);
            streams.out << (parser.isSet(JsonOption)  ? QString::fromUtf8(SweepJson(result))
                            : parser.isSet(CsvOption) ? SweepCsv(result)
                                                      : SweepTable(result));
            streams.out.flush();
            return CliDone;
        }
        const TBacktestResult result = MergeBacktestParts(parts);
        if (parser.isSet(JsonOption))
            streams.out << QString::fromUtf8(BacktestJson(result));
        else if (parser.isSet(CsvOption))
            streams.out << BacktestCsv(result);
        else
            streams.out << BacktestSummaryTable(result);
        streams.out.flush();
        return CliDone;
    } catch (const TamraError& error) {
        return Refuse(streams, error.text());
    }
}

} // namespace

CliCommand MergeCommand()
{
    return {QStringLiteral("merge"),
            QStringLiteral("Combine the parts of a backtest run in shards into the run's result."),
            RunMergeCommand};
}
