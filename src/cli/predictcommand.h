#pragma once

#include "clicommand.h"

// "predict": the stored prediction, ranked.
CliCommand PredictCommand();
