#pragma once

#include "clicommand.h"

// "history": a system's draws, newest first.
CliCommand HistoryCommand();
