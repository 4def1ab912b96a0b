#pragma once

#include "clicommand.h"

// "next-round": closes the round as "Go to next round" does.
CliCommand NextRoundCommand();
