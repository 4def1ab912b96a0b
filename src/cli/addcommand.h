#pragma once

#include "clicommand.h"

// "add": the combination makers of the window, appending to the saved list.
CliCommand AddCommand();
