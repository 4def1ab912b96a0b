#pragma once

#include "core/combinationfile.h" // ConfigurationFilePath

#include <QString>

// The user's data folder for the program: GenericDataLocation + "/Tamra/", with the trailing
// separator. Created with its parents when missing (returns the path even if that fails).
QString DataFolder();

// The ledger of played rounds in the data folder.
QString LedgerFilePath(const QString& dataFolder);
