#pragma once

#include "clicommand.h"

// tamra-cli backtest SYSTEM: the walk-forward backtest against the exact odds.
CliCommand BacktestCommand();
