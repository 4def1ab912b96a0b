#include "backtestcommand.h"
#include "clicommand.h"

// One line a command; each lives in a unit of its own.
QList<CliCommand> CliCommands()
{
    return {
        BacktestCommand(),
    };
}
