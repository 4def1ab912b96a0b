#pragma once

#include "clicommand.h"

// tamra-cli merge PARTS...: the parts of a sharded backtest as the one run they make up.
CliCommand MergeCommand();
