#pragma once

#include "clicommand.h"

// "list": the saved combination list.
CliCommand ListCommand();
