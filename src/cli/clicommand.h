#pragma once

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// The exit codes every command of tamra-cli keeps.
enum CliExit
{
    CliDone = 0,
    CliRefused = 1,
    CliBadArguments = 2,
};

struct CliStreams
{
    QTextStream& out;
    QTextStream& err;
};

struct CliCommand
{
    QString name;
    QString summary;
    // arguments: the program name, then what follows the command's name.
    int (*run)(const QStringList& arguments, CliStreams streams);
};

// Every command the tool knows, in the order --help lists them.
QList<CliCommand> CliCommands();

// The options every command shares: --data DIR, --help.
void AddCommonOptions(QCommandLineParser& parser);
// The data folder the command works on: --data, else the window's.
QString CliDataFolder(const QCommandLineParser& parser);
// Parses. Returns the command's exit code when it is done already: 2 after an error, printed with the
// usage; 0 after --help, which prints the usage. Returns nothing when the command is to run.
std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    CliStreams streams);
// A refusal: the message on standard error, exit code 1.
int Refuse(CliStreams streams, const QString& message);
// Bad arguments: the message and the usage on standard error, exit code 2.
int BadArguments(const QCommandLineParser& parser, CliStreams streams, const QString& message);
