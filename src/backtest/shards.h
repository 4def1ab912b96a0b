#pragma once

#include "backtest.h"
#include "sweep.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A backtest or a sweep split over machines: each shard writes its rounds as a part, and the parts merge into
// exactly the result of one run (the statistics are computed from all rounds again, so nothing is
// approximated).

// "K/N" with K from 1 to N, or nothing.
std::optional<TShard> ParseShard(const QString& text);

// The shard's part of a run of the checked input: the run's definition (with a fingerprint of the
// history) and its finished rounds.
QByteArray BacktestPartJson(const TBacktestInput& checked, const TBacktestResult& result);

struct TBacktestPart
{
    QString name; // for the messages, the file it came from
    QByteArray json;
};

// The whole run from all its parts, in any order, or TamraError naming the part that does not fit:
// not a part, of another run, twice, missing or short of rounds.
TBacktestResult MergeBacktestParts(const QList<TBacktestPart>& parts);

// The same for a sweep: each shard runs its share of the (setting, round) pairs.
QByteArray SweepPartJson(const TSweepInput& input, const TSweepResult& result);
bool IsSweepPart(const QByteArray& json);
TSweepResult MergeSweepParts(const QList<TBacktestPart>& parts);
