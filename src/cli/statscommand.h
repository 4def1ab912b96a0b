#pragma once

#include "clicommand.h"

// "stats": the figures of the statistics window.
CliCommand StatsCommand();
