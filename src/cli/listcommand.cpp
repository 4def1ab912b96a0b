#include "listcommand.h"

#include "core/systemstore.h"
#include "core/tamraerror.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

int RunListCommand(const QStringList& arguments, CliStreams streams)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints a system's saved combination list, one a line."));
    parser.addPositionalArgument(QStringLiteral("SYSTEM"), QStringLiteral("The system."));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print JSON."));
    parser.addOption(json);
    AddCommonOptions(parser);
    if (const std::optional<int> done = ParseCommandLine(parser, arguments, streams))
        return *done;
    if (parser.positionalArguments().size() != 1)
        return BadArguments(parser, streams, QStringLiteral("Give one system."));
    const QString name = parser.positionalArguments().first();
    std::optional<TStoredSystem> system;
    try {
        system = ReadStoredSystem(CliDataFolder(parser), name);
    } catch (const TamraError& error) {
        return Refuse(streams, error.text());
    }
    if (!system)
        return Refuse(streams, NoSystemText(name));
    if (parser.isSet(json)) {
        PrintJson(streams, QJsonObject{{"system", system->settings.Name},
                                       {"entries", QJsonArray::fromStringList(system->combinations)}});
        return CliDone;
    }
    for (const QString& entry : system->combinations)
        streams.out << entry << '\n';
    return CliDone;
}

} // namespace

CliCommand ListCommand()
{
    return {QStringLiteral("list"), QStringLiteral("Print the saved combination list"), &RunListCommand};
}
