#include "storedsystem.h"

#include "inifile.h"
#include "tamraerror.h"

#include <QFileInfo>

TStoredSystem ReadStoredSystem(const QString& configPath, const QString& name)
{
    if (!QFileInfo::exists(configPath))
        throw TamraError(QStringLiteral("Unknown system \"%1\": there is no %2").arg(name, configPath));
    const TIniFile ini(configPath);
    if (!ListSystems(ini.sections()).contains(name))
        throw TamraError(QStringLiteral("Unknown system \"%1\" in %2").arg(name, configPath));

    TStoredSystem system;
    system.Settings = ReadSystemSettings(ini, name);
    system.History = ReadHistory(ini, name);
    const qsizetype length = qsizetype(system.Settings.Guess) * 3 - 1;
    if (!system.History.isEmpty() && system.History.first().size() != length) {
        system.History.clear();
        system.HistoryDropped = true;
    }
    return system;
}
