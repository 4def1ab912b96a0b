#pragma once

#include "backtest/backtest.h"
#include "clicommand.h"
#include "core/systemstore.h"

#include <optional>

// What the backtest and the sweep share: the system they read and write nothing to, the file they
// write at the end, and the progress on a terminal.

// The stored system of the data folder, or the refusal (on standard error, with its exit code in
// exitCode) when there is none or its history cannot be read.
std::optional<TStoredSystem> BacktestSystem(const QString& dataFolder, const QString& name,
                                            CliStreams streams, int& exitCode);

// "Unable to write to PATH: why." for a file the run could not write at its end, so that it is
// refused before the run; empty when it can be written.
QString UnwritablePathProblem(const QString& path);

// "round D of T" (or what else is counted) on standard error when it is a terminal, nothing otherwise.
std::function<void(int, int)> TerminalProgress(CliStreams streams,
                                               const QString& what = QStringLiteral("round"));
