#pragma once

#include "clicommand.h"

// "train": "Recalculate network" as the window runs it, the prediction stored as the window stores it.
CliCommand TrainCommand();
