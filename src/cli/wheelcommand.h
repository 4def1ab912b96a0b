#pragma once

#include "clicommand.h"

// tamra-cli wheel SYSTEM --numbers LIST|--top N --guarantee TifM [--seconds S] [--seed S] [--json] [--add]
// tamra-cli wheel SYSTEM --verify FILE --numbers LIST|--top N --guarantee TifM [--json]
CliCommand WheelCommand();
