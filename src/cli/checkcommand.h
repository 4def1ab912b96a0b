#pragma once

#include "clicommand.h"

// "check": scores the saved list against a draw; writes nothing.
CliCommand CheckCommand();
