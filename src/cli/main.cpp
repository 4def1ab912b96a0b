#include "clicommand.h"

#include "platform/version.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

QString CommandList()
{
    QString text = QStringLiteral("\nCommands:\n");
    for (const CliCommand& command : CliCommands())
        text += QStringLiteral("  %1  %2\n").arg(command.name, -10).arg(command.summary);
    text += QStringLiteral("\n'tamra-cli COMMAND --help' shows a command's own options.\n");
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tamra-cli"));
    const TProgramVersion version = ReadProgramVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3.%4")
                                                .arg(version.Major)
                                                .arg(version.Minor)
                                                .arg(version.Release)
                                                .arg(version.Build));

    QTextStream out(stdout);
    QTextStream err(stderr);
    CliStreams streams{out, err};
    const QStringList arguments = QCoreApplication::arguments();

    // The command's name comes first; everything after it is the command's own.
    if (arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-'))) {
        for (const CliCommand& command : CliCommands()) {
            if (command.name == arguments.at(1)) {
                QStringList own = arguments.mid(2);
                own.prepend(arguments.at(0) + QLatin1Char(' ') + command.name);
                return command.run(own, streams);
            }
        }
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Tamra Combinations on the command line: the same systems and data folder as the window."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."));
    if (!parser.parse(arguments)) {
        err << parser.errorText() << "\n\n" << parser.helpText() << CommandList();
        return CliBadArguments;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return CliDone;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText() << CommandList();
        return CliDone;
    }
    const QString message =
        parser.positionalArguments().isEmpty()
            ? QStringLiteral("No command given.")
            : QStringLiteral("Unknown command \"%1\".").arg(parser.positionalArguments().first());
    err << message << "\n\n" << parser.helpText() << CommandList();
    return CliBadArguments;
}
