#include "backtestcommand.h"
#include "clicommand.h"
#include "exportcommand.h"
#include "importcommand.h"
#include "wheelcommand.h"

// One line a command; each lives in a unit of its own.
QList<CliCommand> CliCommands()
{
    return {
        BacktestCommand(),
        {QStringLiteral("import"), QStringLiteral("Add the draws of a result file to a history"),
         &RunImportCommand},
        {QStringLiteral("export"), QStringLiteral("Write a saved combination list as CSV or text"),
         &RunExportCommand},
        WheelCommand(),
    };
}
