#pragma once

#include "clicommand.h"

// "clear": empties the saved combination list.
CliCommand ClearCommand();
