#include "clicommand.h"

#include "platform/datafolder.h"

#include <QDir>

namespace {

const QCommandLineOption DataOption(QStringLiteral("data"),
                                    QStringLiteral("Work on the data folder DIR instead of the program's."),
                                    QStringLiteral("DIR"));

} // namespace

void AddCommonOptions(QCommandLineParser& parser)
{
    parser.addOption(DataOption);
    parser.addHelpOption();
}

QString CliDataFolder(const QCommandLineParser& parser)
{
    if (!parser.isSet(DataOption))
        return DataFolder();
    QString folder = QDir::cleanPath(parser.value(DataOption));
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    CliStreams streams)
{
    if (!parser.parse(arguments))
        return BadArguments(parser, streams, parser.errorText());
    // Cleaned up, an empty name would be the root folder.
    if (parser.isSet(DataOption) && parser.value(DataOption).isEmpty())
        return BadArguments(parser, streams, QStringLiteral("--data needs a folder."));
    if (parser.isSet(QStringLiteral("help"))) {
        streams.out << parser.helpText();
        streams.out.flush();
        return CliDone;
    }
    return std::nullopt;
}

int Refuse(CliStreams streams, const QString& message)
{
    streams.err << message << '\n';
    streams.err.flush();
    return CliRefused;
}

int BadArguments(const QCommandLineParser& parser, CliStreams streams, const QString& message)
{
    streams.err << message << "\n\n" << parser.helpText();
    streams.err.flush();
    return CliBadArguments;
}
