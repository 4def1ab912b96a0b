#pragma once

#include "clicommand.h"

// tamra-cli export SYSTEM [--format csv|text] [--output FILE]
int RunExportCommand(const QStringList& arguments, CliStreams streams);
