#pragma once

#include "systemsettings.h"

#include <QString>
#include <QStringList>

// A system as loading it reads it, for code that runs without the window.
struct TStoredSystem
{
    TSystemSettings Settings;
    QStringList History; // newest first
    // The stored history's newest draw had the wrong length, so the history reads as empty, as at a load.
    bool HistoryDropped = false;
};

// Reads the named system's settings and history from the configuration file and writes nothing. Throws
// TamraError when the file holds no system of that name (letter case counts, as in the system menu).
TStoredSystem ReadStoredSystem(const QString& configPath, const QString& name);
