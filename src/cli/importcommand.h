#pragma once

#include "clicommand.h"

// tamra-cli import SYSTEM FILE [--numbers COLS] [--date COL] [--date-order dmy|mdy|ymd]
//                              [--order oldest-first|newest-first] [--replace] [--dry-run]
int RunImportCommand(const QStringList& arguments, CliStreams streams);
