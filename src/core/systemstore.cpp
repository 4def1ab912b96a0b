#include "systemstore.h"

#include "combinationfile.h"
#include "inifile.h"

namespace {

QString ConfigFile(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("tamra.conf");
}

// The window drops a stored list whose newest entry is not a combination of Guess numbers.
bool DropMisfit(QStringList& list, int guess)
{
    if (list.isEmpty() || list.first().size() == guess * 3 - 1)
        return false;
    list.clear();
    return true;
}

} // namespace

std::optional<TStoredSystem> ReadStoredSystem(const QString& dataFolder, const QString& name)
{
    const TIniFile ini(ConfigFile(dataFolder));
    const QString wanted = TrimmedIniName(name).toCaseFolded();
    for (const QString& system : ListSystems(ini.sections())) {
        if (TrimmedIniName(system).toCaseFolded() != wanted)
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
    TIniFile ini(ConfigFile(dataFolder));
    WriteHistory(ini, name, history);
    ini.flush();
}
