#include "clicommand.h"

#include "platform/datafolder.h"

#include <QDir>

#include <cstdlib>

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

bool ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments, CliStreams streams)
{
    if (!parser.parse(arguments)) {
        BadArguments(parser, streams, parser.errorText());
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        streams.out << parser.helpText();
        streams.out.flush();
        std::exit(CliDone);
    }
    return true;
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
