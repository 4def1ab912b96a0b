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
    return systemName + HistorySuffix;
}

TSystemSettings ReadSystemSettings(const TIniFile& ini, const QString& name)
{
    TSystemSettings s;
    s.Name = name;
    s.Guess = ini.readInteger(name, "Guess", 7);
    s.Pool = ini.readInteger(name, "Pool", 39);
    // Sizes that no system can have (a hand-edited file) read as the defaults, as unreadable values do.
    if (s.Guess < 1 || s.Guess > 49)
        s.Guess = 7;
    if (s.Pool < 1 || s.Pool > 99)
        s.Pool = 39;
    s.OrUp = ini.readInteger(name, "OrUp", 3);
    s.TableCols = ini.readInteger(name, "Table cols", 3);
    s.MostProbableGoes = ini.readBool(name, "Most probable goes", true);
    s.LastMatchProbabilityGoes = ini.readBool(name, "Last match probability goes", true);
    s.FormWidth = ini.readInteger(name, "Form width", 640);
    s.PanelRightWidth = ini.readInteger(name, "Panel right width", 100);
    s.EpochCount = ini.readInteger(name, "EpochCount", 10000);
    s.Alpha = float(ini.readFloat(name, "Alpha", 1.0));
    s.Momentum = float(ini.readFloat(name, "Momentum", 0.0));
    s.TeachRate = float(ini.readFloat(name, "TeachRate", 0.7));
    s.ActivationFunctionHidden = ini.readInteger(name, "Activation Function Hidden", 3);
    s.ActivationFunctionOutput = ini.readInteger(name, "Activation Function Output", 3);
    s.TrainingAlgorithm = ini.readInteger(name, "Training Algorithm", 2);
    s.MiddleLayers = ini.readInteger(name, "MiddleLayers", 1);
    s.HardTuneEpochs = ini.readInteger(name, "HardTuneEpochs", 500);
    s.FineTuneEpochs = ini.readInteger(name, "FineTuneEpochs", 1000);
    s.Random1 = ini.readInteger(name, "Random 1", 2);
    s.Random2 = ini.readInteger(name, "Random 2", 8);
    s.Random3 = ini.readInteger(name, "Random 3", 100);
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

QStringList ReadHistory(const TIniFile& ini, const QString& name)
{
    const qint32 count = ini.readInteger(name, HistoryCountKey, 0);
    QStringList history;
    if (count <= 0 || count > MaxHistoryCount)
        return history;
    const QString section = HistorySection(name);
    history.reserve(count);
    for (qint32 draw = count; draw >= 1; --draw)
        history.append(ini.readString(section, QString::number(draw), QString()));
    return history;
}

void WriteHistory(TIniFile& ini, const QString& name, const QStringList& history)
{
    const qint32 count = qint32(history.size());
    ini.writeInteger(name, HistoryCountKey, count);
    const QString section = HistorySection(name);
    ini.eraseSection(section);
    for (qint32 i = 0; i < count; ++i)
        ini.writeString(section, QString::number(count - i), history[i]);
}
