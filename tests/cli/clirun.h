#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// What one run of the real tamra-cli did; exitCode -1 when it crashed or hung.
struct TCliRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline TCliRun RunCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TAMRA_CLI_PATH), arguments);
    TCliRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
