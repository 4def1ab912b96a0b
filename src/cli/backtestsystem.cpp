#include "backtestsystem.h"

#include "platform/datafolder.h"

#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

std::optional<TStoredSystem> BacktestSystem(const QString& dataFolder, const QString& name,
                                            CliStreams streams, int& exitCode)
{
    exitCode = CliRefused;
    const QString configPath = ConfigurationFilePath(dataFolder);
    if (!QFileInfo::exists(configPath)) {
        Refuse(streams, QStringLiteral("Unknown system \"%1\": there is no %2").arg(name, configPath));
        return std::nullopt;
    }
    std::optional<TStoredSystem> system = ReadStoredSystem(dataFolder, name);
    if (!system) {
        Refuse(streams, QStringLiteral("Unknown system \"%1\" in %2").arg(name, configPath));
        return std::nullopt;
    }
    if (system->historyDropped) {
        Refuse(streams,
               QStringLiteral("The history of \"%1\" cannot be read: its newest draw does not hold %2 "
                              "numbers.")
                   .arg(system->settings.Name)
                   .arg(system->settings.Guess));
        return std::nullopt;
    }
    exitCode = CliDone;
    return system;
}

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

std::function<void(int, int)> TerminalProgress(CliStreams streams, const QString& what)
{
    if (isatty(fileno(stderr)) != 1)
        return {};
    return [streams, what](int done, int total) {
        streams.err << QStringLiteral("\r%1 %2 of %3").arg(what).arg(done).arg(total);
        if (done == total)
            streams.err << '\n';
        streams.err.flush();
    };
}
