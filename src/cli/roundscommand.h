#pragma once

#include "clicommand.h"

// "rounds": the played rounds of a system as the ledger keeps them, with their totals.
CliCommand RoundsCommand();
