#include "shards.h"

#include "backtestreport.h"
#include "core/tamraerror.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>

namespace {

const QString PartKind = QStringLiteral("tamra backtest part");

QString HistoryFingerprint(const QStringList& history)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(history.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}

QStringList TextList(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& item : value.toArray())
        texts.append(item.toString());
    return texts;
}

TNetworkSettings NetworkSettingsFromJson(const QJsonObject& object)
{
    TNetworkSettings network;
    network.EpochCount = object["EpochCount"].toInt();
    network.Alpha = float(object["Alpha"].toDouble());
    network.Momentum = float(object["Momentum"].toDouble());
    network.TeachRate = float(object["TeachRate"].toDouble());
    network.MiddleLayers = object["MiddleLayers"].toInt();
    network.ActivationFunctionHidden = ActivationFunctionOf(object["Activation Function Hidden"].toInt());
    network.ActivationFunctionOutput = ActivationFunctionOf(object["Activation Function Output"].toInt());
    network.TrainingAlgorithm = TrainingAlgorithmOf(object["Training Algorithm"].toInt());
    return network;
}

// The inverse of BacktestRoundJson; the history position follows from the draw number.
TBacktestRound RoundFromJson(const QJsonObject& object, int draws)
{
    TBacktestRound round;
    round.DrawNumber = object["draw"].toInt();
    round.Position = draws - round.DrawNumber;
    round.PastDraws = round.DrawNumber - 1;
    round.Target = object["target"].toString();
    for (const QJsonValue& output : object["outputs"].toArray())
        round.Outputs.append(float(output.toDouble()));
    for (const TStrategy strategy : {TStrategy::MostProbable, TStrategy::Frequency}) {
        const QString ticket = object[StrategyKey(strategy)].toString();
        if (!ticket.isEmpty())
            round.Tickets[int(strategy)] = {ticket};
    }
    for (const TStrategy strategy : {TStrategy::PseudoRandom, TStrategy::Uniform})
        round.Tickets[int(strategy)] = TextList(object[StrategyKey(strategy)]);
    const QJsonObject matches = object["matches"].toObject();
    for (const TStrategy strategy : AllStrategies)
        for (const QJsonValue& m : matches[StrategyKey(strategy)].toArray())
            round.Matches[int(strategy)].append(m.toInt());
    return round;
}

struct TParsedPart
{
    QString name;
    TShard shard;
    QJsonObject run;
    QJsonArray rounds;
};

TParsedPart ParsePart(const TBacktestPart& part)
{
    QJsonParseError error{};
    const QJsonObject root = QJsonDocument::fromJson(part.json, &error).object();
    const std::optional<TShard> shard = ParseShard(root["shard"].toString());
    if (error.error != QJsonParseError::NoError || root["kind"].toString() != PartKind || !shard ||
        !root["run"].isObject() || !root["per_round"].isArray())
        throw TamraError(QStringLiteral("%1 is not a part of a backtest.").arg(part.name));
    return {part.name, *shard, root["run"].toObject(), root["per_round"].toArray()};
}

} // namespace

std::optional<TShard> ParseShard(const QString& text)
{
    const QStringList numbers = text.split(u'/');
    if (numbers.size() != 2)
        return std::nullopt;
    bool indexOk = false;
    bool countOk = false;
    const TShard shard{numbers[0].toInt(&indexOk), numbers[1].toInt(&countOk)};
    if (!indexOk || !countOk || shard.Count < 1 || shard.Index < 1 || shard.Index > shard.Count)
        return std::nullopt;
    return shard;
}

QByteArray BacktestPartJson(const TBacktestInput& checked, const TBacktestResult& result)
{
    const QJsonObject run{{"system", checked.Settings.Name},
                          {"guess", result.Guess},
                          {"pool", result.Pool},
                          {"or_up", result.OrUp},
                          {"draws", int(checked.History.size())},
                          {"history_sha256", HistoryFingerprint(checked.History)},
                          {"rounds", result.RoundsAsked},
                          {"epochs", result.Epochs},
                          {"tickets", result.Tickets},
                          {"seed", qint64(result.Seed)},
                          {"network", NetworkSettingsJson(result.Network)}};
    QJsonArray rounds;
    for (const TBacktestRound& round : result.Rounds)
        rounds.append(BacktestRoundJson(round));
    const QJsonObject root{
        {"kind", PartKind},
        {"shard", QStringLiteral("%1/%2").arg(checked.Shard.Index).arg(checked.Shard.Count)},
        {"run", run},
        {"per_round", rounds}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

TBacktestResult MergeBacktestParts(const QList<TBacktestPart>& parts)
{
    if (parts.isEmpty())
        throw TamraError(QStringLiteral("No parts to merge."));
    std::vector<TParsedPart> parsed;
    for (const TBacktestPart& part : parts)
        parsed.push_back(ParsePart(part));
    const TParsedPart& first = parsed.front();
    const int count = first.shard.Count;
    std::map<int, const TParsedPart*> byIndex;
    for (const TParsedPart& part : parsed) {
        if (part.run != first.run || part.shard.Count != count)
            throw TamraError(
                QStringLiteral("%1 is a part of another run than %2.").arg(part.name, first.name));
        const auto [at, fresh] = byIndex.emplace(part.shard.Index, &part);
        if (!fresh)
            throw TamraError(QStringLiteral("%1 and %2 are both part %3 of %4.")
                                 .arg(at->second->name, part.name)
                                 .arg(part.shard.Index)
                                 .arg(count));
    }
    for (int index = 1; index <= count; ++index)
        if (!byIndex.count(index))
            throw TamraError(QStringLiteral("Part %1 of %2 is missing.").arg(index).arg(count));

    const QJsonObject& run = first.run;
    TBacktestResult result;
    result.Guess = run["guess"].toInt();
    result.Pool = run["pool"].toInt();
    result.OrUp = run["or_up"].toInt();
    result.RoundsAsked = run["rounds"].toInt();
    result.Epochs = run["epochs"].toInt();
    result.Tickets = run["tickets"].toInt();
    result.Seed = quint32(run["seed"].toInteger());
    result.Network = NetworkSettingsFromJson(run["network"].toObject());
    const int draws = run["draws"].toInt();
    for (const auto& [index, part] : byIndex) {
        std::vector<int> expected;
        for (const int position : ShardPositions(result.RoundsAsked, {index, count}))
            expected.push_back(draws - position);
        std::vector<int> found;
        for (const QJsonValue& round : part->rounds) {
            result.Rounds.append(RoundFromJson(round.toObject(), draws));
            found.push_back(result.Rounds.last().DrawNumber);
        }
        if (found != expected)
            throw TamraError(QStringLiteral("%1 does not hold the rounds of part %2 of %3: it was cancelled "
                                            "or changed.")
                                 .arg(part->name)
                                 .arg(index)
                                 .arg(count));
    }
    std::sort(result.Rounds.begin(), result.Rounds.end(),
              [](const TBacktestRound& a, const TBacktestRound& b) { return a.DrawNumber < b.DrawNumber; });
    result.Summary = SummarizeBacktest(result.Rounds, result.Guess, result.Pool, result.OrUp);
    return result;
}
