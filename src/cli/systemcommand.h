#pragma once

#include "clicommand.h"

// "system add|list|show|set|delete": the systems of the data folder, as the window makes and edits them.
CliCommand SystemCommand();
