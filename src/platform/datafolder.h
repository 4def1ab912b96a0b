#pragma once

#include <QString>

// The user's data folder for the program: GenericDataLocation + "/Tamra/", with the trailing
// separator. Created with its parents when missing (returns the path even if that fails).
QString DataFolder();
// The configuration file in it.
QString ConfigurationFilePath(const QString& dataFolder);
