#include "clearcommand.h"

#include "core/tamraerror.h"
#include "core/workstate.h"

namespace {

int RunClearCommand(const QStringList& arguments, CliStreams streams)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Empties a system's saved combination list."));
    parser.addPositionalArgument(QStringLiteral("SYSTEM"), QStringLiteral("The system."));
    AddCommonOptions(parser);
    if (const std::optional<int> done = ParseCommandLine(parser, arguments, streams))
        return *done;
    if (parser.positionalArguments().size() != 1)
        return BadArguments(parser, streams, QStringLiteral("Give one system."));
    TCliSystem system;
    try {
        if (const QString refusal =
                system.open(CliDataFolder(parser), parser.positionalArguments().first(), true, streams);
            !refusal.isEmpty())
            return Refuse(streams, refusal);
        system.state().clearList();
        system.state().saveList();
    } catch (const TamraError& error) {
        return Refuse(streams, error.text());
    }
    return CliDone;
}

} // namespace

CliCommand ClearCommand()
{
    return {QStringLiteral("clear"), QStringLiteral("Empty the saved combination list"), &RunClearCommand};
}
