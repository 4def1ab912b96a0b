#include "systemsettings.h"

#include "inifile.h"
#include "probability.h"

namespace {

const QString GeneralSection = QStringLiteral("General");
const QString HistorySuffix = QStringLiteral("-Hist");
const QString HistoryCountKey = QStringLiteral("history");

// A count beyond this was not written by the program (ten million draws would be a file of some
// 300 MB); reading it would only build millions of empty draws, so it reads as no history.
constexpr qint32 MaxHistoryCount = 10'000'000;

QString ProbabilityKey(qint32 number)
{
    return QStringLiteral("p ") + QString::number(number);
}

} // namespace

QStringList ListSystems(const QStringList& sections)
{
    QStringList systems;
    for (const QString& section : sections) {
        if (section == GeneralSection || section.contains(HistorySuffix, Qt::CaseSensitive))
            continue;
        systems.append(section);
    }
    return systems;
}

QString HistorySection(const QString& systemName)
{
    // Built from the name as the section reads back after a restart, without its outer blanks.
    return TrimmedIniName(systemName) + HistorySuffix;
}

QStringList HistorySectionsPresent(const TIniFile& ini, const QString& systemName)
{
    const QString current = HistorySection(systemName);
    const QString folded = TrimmedIniName(systemName).toCaseFolded();
    QStringList present;
    if (ini.sectionExists(current))
        present.append(current);
    // Earlier versions appended the suffix to the name as typed: " Lotto " gave "[Lotto -Hist]".
    for (const QString& section : ini.sections()) {
        if (!section.endsWith(HistorySuffix, Qt::CaseInsensitive))
            continue;
        const QString base = section.chopped(HistorySuffix.size());
        const QString trimmed = TrimmedIniName(base);
        if (trimmed.size() == base.size() || trimmed.toCaseFolded() != folded)
            continue;
        if (!present.contains(section, Qt::CaseInsensitive))
            present.append(section);
    }
    return present;
}

TSystemSettings ReadSystemSettings(const TIniFile& ini, const QString& name)
{
    // The defaults of every key are those of a fresh settings record; a new system has no size yet.
    const TSystemSettings d;
    TSystemSettings s;
    s.Name = name;
    s.Guess = ini.readInteger(name, "Guess", 7);
    s.Pool = ini.readInteger(name, "Pool", 39);
    // Sizes that no system can have (a hand-edited file) read as the defaults, as unreadable values do.
    if (s.Guess < 1 || s.Guess > 49)
        s.Guess = 7;
    if (s.Pool < 1 || s.Pool > 99)
        s.Pool = 39;
    s.OrUp = ini.readInteger(name, "OrUp", d.OrUp);
    s.TableCols = ini.readInteger(name, "Table cols", d.TableCols);
    s.MostProbableGoes = ini.readBool(name, "Most probable goes", d.MostProbableGoes);
    s.LastMatchProbabilityGoes =
        ini.readBool(name, "Last match probability goes", d.LastMatchProbabilityGoes);
    s.FormWidth = ini.readInteger(name, "Form width", d.FormWidth);
    s.PanelRightWidth = ini.readInteger(name, "Panel right width", d.PanelRightWidth);
    s.EpochCount = ini.readInteger(name, "EpochCount", d.EpochCount);
    s.Alpha = float(ini.readFloat(name, "Alpha", d.Alpha));
    s.Momentum = float(ini.readFloat(name, "Momentum", d.Momentum));
    s.TeachRate = float(ini.readFloat(name, "TeachRate", d.TeachRate));
    s.ActivationFunctionHidden =
        ini.readInteger(name, "Activation Function Hidden", d.ActivationFunctionHidden);
    s.ActivationFunctionOutput =
        ini.readInteger(name, "Activation Function Output", d.ActivationFunctionOutput);
    s.TrainingAlgorithm = ini.readInteger(name, "Training Algorithm", d.TrainingAlgorithm);
    s.MiddleLayers = ini.readInteger(name, "MiddleLayers", d.MiddleLayers);
    s.HardTuneEpochs = ini.readInteger(name, "HardTuneEpochs", d.HardTuneEpochs);
    s.FineTuneEpochs = ini.readInteger(name, "FineTuneEpochs", d.FineTuneEpochs);
    s.Random1 = ini.readInteger(name, "Random 1", d.Random1);
    s.Random2 = ini.readInteger(name, "Random 2", d.Random2);
    s.Random3 = ini.readInteger(name, "Random 3", d.Random3);
    s.Draw = ini.readString(name, "Draw", QString());
    s.LastProb = ini.readString(name, "LastProb", QString());
    return s;
}

QList<double> ReadStoredProbabilities(const TIniFile& ini, const QString& name, int pool)
{
    QList<double> probabilities;
    for (int number = 1; number <= pool; ++number)
        probabilities.append(ini.readFloat(name, ProbabilityKey(number), 0.0));
    return probabilities;
}

void WriteSystemSettings(TIniFile& ini, const TSystemSettings& settings,
                         const QList<TNumberProb>& probabilities)
{
    // Without a current system there is no section to write to; an empty name would add "[]".
    if (settings.Name.isEmpty())
        return;
    const QString& name = settings.Name;
    ini.writeString(GeneralSection, "System", name);
    ini.writeInteger(name, "Form width", settings.FormWidth);
    ini.writeInteger(name, "Panel right width", settings.PanelRightWidth);
    ini.writeInteger(name, "Random 1", settings.Random1);
    ini.writeInteger(name, "Random 2", settings.Random2);
    ini.writeInteger(name, "Random 3", settings.Random3);
    ini.writeString(name, "Draw", settings.Draw);
    ini.writeString(name, "LastProb", settings.LastProb);
    ini.writeInteger(name, "OrUp", settings.OrUp);
    ini.writeInteger(name, "EpochCount", settings.EpochCount);
    // The rates live in single precision, so they are saved as that float's exact value.
    ini.writeFloat(name, "Alpha", double(settings.Alpha));
    ini.writeFloat(name, "Momentum", double(settings.Momentum));
    ini.writeFloat(name, "TeachRate", double(settings.TeachRate));
    ini.writeInteger(name, "MiddleLayers", settings.MiddleLayers);
    ini.writeInteger(name, "HardTuneEpochs", settings.HardTuneEpochs);
    ini.writeInteger(name, "FineTuneEpochs", settings.FineTuneEpochs);
    ini.writeInteger(name, "Table cols", settings.TableCols);
    ini.writeBool(name, "Most probable goes", settings.MostProbableGoes);
    ini.writeBool(name, "Last match probability goes", settings.LastMatchProbabilityGoes);
    ini.writeInteger(name, "Activation Function Hidden", settings.ActivationFunctionHidden);
    ini.writeInteger(name, "Activation Function Output", settings.ActivationFunctionOutput);
    ini.writeInteger(name, "Training Algorithm", settings.TrainingAlgorithm);
    for (const TNumberProb& record : probabilities)
        ini.writeFloat(name, ProbabilityKey(record.Number), record.Probability);
}

void WriteNewSystem(TIniFile& ini, const TSystemSettings& settings)
{
    const QString& name = settings.Name;
    ini.writeInteger(name, "Guess", settings.Guess);
    ini.writeInteger(name, "Pool", settings.Pool);
    ini.writeInteger(name, "OrUp", settings.OrUp);
    ini.writeInteger(name, "Table cols", settings.TableCols);
    ini.writeBool(name, "Most probable goes", settings.MostProbableGoes);
    ini.writeBool(name, "Last match probability goes", settings.LastMatchProbabilityGoes);
}

void EraseHistory(TIniFile& ini, const QString& name)
{
    for (const QString& section : HistorySectionsPresent(ini, name)) {
        while (ini.sectionExists(section))
            ini.eraseSection(section);
    }
}

void EraseSystem(TIniFile& ini, const QString& name)
{
    ini.eraseSection(name);
    EraseHistory(ini, name);
}

QStringList ReadHistory(const TIniFile& ini, const QString& name)
{
    const qint32 count = ini.readInteger(name, HistoryCountKey, 0);
    QStringList history;
    if (count <= 0 || count > MaxHistoryCount)
        return history;
    const QString section = HistorySectionsPresent(ini, name).value(0, HistorySection(name));
    history.reserve(count);
    for (qint32 draw = count; draw >= 1; --draw)
        history.append(ini.readString(section, QString::number(draw), QString()));
    return history;
}

void WriteHistory(TIniFile& ini, const QString& name, const QStringList& history)
{
    const qint32 count = qint32(history.size());
    ini.writeInteger(name, HistoryCountKey, count);
    EraseHistory(ini, name);
    const QString section = HistorySection(name);
    for (qint32 i = 0; i < count; ++i)
        ini.writeString(section, QString::number(count - i), history[i]);
}
