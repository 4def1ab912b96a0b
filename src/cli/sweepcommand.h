#pragma once

#include "clicommand.h"

// tamra-cli sweep SYSTEM --grid "...": which network settings work best on this game.
CliCommand SweepCommand();
