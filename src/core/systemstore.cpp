#include "systemstore.h"

#include "combinationfile.h"
#include "inifile.h"

bool DropMisfit(QStringList& list, int guess)
{
    if (list.isEmpty() || list.first().size() == guess * 3 - 1)
        return false;
    list.clear();
    return true;
}

std::optional<TStoredSystem> ReadStoredSystem(const QString& dataFolder, const QString& name)
{
    const TIniFile ini(ConfigurationFilePath(dataFolder));
    for (const QString& system : ListSystems(ini.sections())) {
        if (!SameIniName(system, name))
            continue;
        TStoredSystem stored;
        stored.settings = ReadSystemSettings(ini, system);
        stored.history = ReadHistory(ini, system);
        stored.combinations = ReadCombinationFile(CombinationFilePath(dataFolder, system));
        stored.historyDropped = DropMisfit(stored.history, stored.settings.Guess);
        DropMisfit(stored.combinations, stored.settings.Guess);
        return stored;
    }
    return std::nullopt;
}

void WriteStoredHistory(const QString& dataFolder, const QString& name, const QStringList& history)
{
    TIniFile ini(ConfigurationFilePath(dataFolder));
    WriteHistory(ini, name, history);
    ini.flush();
}
