#pragma once

#include "backtest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which network settings work best on this game? Every combination of the settings in a grid is
// backtested on the same rounds, ranked on the older ones alone, and the best one is confirmed on the
// newest rounds, which played no part in choosing it.

// One line of the grid: a network setting under its key in the system's section, and its values.
struct TSweepAxis
{
    QString key;
    QStringList values;
};

// "MiddleLayers=1,4,16; Activation Function Hidden=FANN_SIGMOID,FANN_ELLIOT; EpochCount=2000,10000",
// or TamraError naming what is wrong.
QList<TSweepAxis> ParseSweepGrid(const QString& text);

struct TSweepInput
{
    TSystemSettings Settings;
    QStringList History; // newest first
    QList<TSweepAxis> Grid;
    int Rounds = 20;
    int Holdout = 5; // the newest rounds, kept for the confirmation
    int Tickets = 10;
    quint32 Seed = 1;
    std::optional<int> Jobs;
    TShard Shard; // the whole sweep when not given
};

struct TSweepSetting
{
    QStringList Values; // one per axis, in the grid's order
    TNetworkSettings Network;
    int Rank = 0;                   // 1 = the best, on the ranking rounds
    double BrierScaled = 0;         // of the outputs scaled to sum Guess, on the ranking rounds
    double BrierBaseRate = 0;       // of the chance forecast on the same rounds
    qint64 MostProbableMatches = 0; // of the most probable ticket, on the ranking rounds
    QList<TBacktestRound> Rounds;   // all of them, oldest first
};

struct TSweepResult
{
    QString System;
    int Guess = 0;
    int Pool = 0;
    int Rounds = 0;
    int Holdout = 0;
    int Tickets = 0;
    quint32 Seed = 0;
    QList<TSweepAxis> Grid;
    TNetworkSettings Network;            // the system's, which the grid's values change
    std::vector<TSweepSetting> Settings; // in the grid's order
    int Best = 0;                        // index into Settings
    TBacktestSummary Confirmation;       // of the best setting on the hold-out rounds
    long double PValue = 1;              // its most probable ticket's, on the hold-out
    long double PValueCorrected = 1;     // times the settings tried, at most 1
};

// Every combination of the grid's values, the first axis changing slowest, each with the base
// network settings changed by its values; no rounds yet.
std::vector<TSweepSetting> SweepSettings(const TNetworkSettings& base, const QList<TSweepAxis>& grid);

// The shard of one setting's rounds: the (setting, round) pairs s * rounds + i are dealt out to the
// shards in turn, so that every shard gets a share of every setting's work.
TShard SweepSettingShard(TShard shard, int setting, int rounds);

// "MiddleLayers=4, EpochCount=2000".
QString SweepSettingLabel(const QList<TSweepAxis>& grid, const TSweepSetting& setting);

// Runs the sweep, or the shard's part of it, which has no ranking yet; TamraError for a refused input.
// The rounds are the backtest's, so each setting's rounds are those of a backtest with it.
TSweepResult RunSweep(const TSweepInput& input, const TBacktestControl& control = {},
                      const TBacktestNetworkFactory& makeNetwork = MakeFannBacktestNetwork);

// Ranks the settings on their older rounds and confirms the best on the newest; what RunSweep does
// after the runs.
void RankAndConfirm(TSweepResult& result);

// 1 - Brier / Brier of the chance forecast, on the ranking rounds: above 0 beats chance.
double SweepSkill(const TSweepSetting& setting);
// What the best setting did on the hold-out rounds, with the verdict corrected for the settings tried.
QString SweepConfirmation(const TSweepResult& result);
QString SweepTable(const TSweepResult& result);
QByteArray SweepJson(const TSweepResult& result);
QString SweepCsv(const TSweepResult& result);
