#pragma once

#include "core/systemsettings.h"
#include "core/training.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The walk-forward backtest: every target draw is predicted from the draws before it alone, with the
// training run and the combination makers of the window, and scored against the exact odds. It reads
// the system it is given and writes nothing.

// The network a round trains. The engine builds a fresh one for every round through BuildLayers, after
// fixing its starting weights with the round's seed.
class TBacktestNetwork : public TTrainableNetwork
{
public:
    virtual void setStartingWeightsSeed(quint32 seed) = 0;
};
using TBacktestNetworkFactory = std::function<std::unique_ptr<TBacktestNetwork>(const TSystemSettings&)>;
// The FANN network with the system's network settings.
std::unique_ptr<TBacktestNetwork> MakeFannBacktestNetwork(const TSystemSettings& settings);

struct TBacktestInput
{
    TSystemSettings Settings;
    QStringList History; // newest first
    int Rounds = 0;
    std::optional<int> Epochs; // the system's EpochCount when not given
    int Tickets = 10;
    quint32 Seed = 1;
    std::optional<int> Jobs; // one per core when not given
};

enum class TStrategy
{
    MostProbable,
    PseudoRandom,
    Uniform,
    Frequency
};
constexpr int StrategyCount = 4;
constexpr std::array<TStrategy, StrategyCount> AllStrategies{TStrategy::MostProbable, TStrategy::PseudoRandom,
                                                             TStrategy::Uniform, TStrategy::Frequency};
// "most_probable", "pseudo_random", "uniform", "frequency".
QString StrategyKey(TStrategy strategy);
// "Most probable", "Pseudo-random", "Uniform random", "Most frequent".
QString StrategyCaption(TStrategy strategy);

struct TBacktestRound
{
    int Position = 0;   // history position of the target draw (0 = newest)
    int DrawNumber = 0; // its draw number, count - position
    int PastDraws = 0;  // how many older draws trained the network
    QString Target;
    std::array<QStringList, StrategyCount> Tickets;
    std::array<QList<int>, StrategyCount> Matches; // per ticket, in ticket order
    QList<float> Outputs;                          // the network's raw output for numbers 1..pool
};

struct TStrategySummary
{
    qint64 TicketCount = 0;
    qint64 TotalMatches = 0;
    double MeanMatches = 0;
    bool HasInterval = false; // needs two rounds or more
    double Ci95Low = 0;
    double Ci95High = 0;
    long double PValue = 1; // P(at least TotalMatches) when every draw is chance
    qint64 WinningTickets = 0;
    double ExpectedWinningTickets = 0;
};

struct TReliabilityBin
{
    double Low = 0;
    double High = 0;
    qint64 Count = 0;
    double MeanPredicted = 0;
    double ObservedFrequency = 0;
};

struct TBacktestSummary
{
    std::vector<long double> Hypergeometric; // P(0) .. P(guess)
    double ExpectedMatches = 0;              // guess^2 / pool per ticket
    std::array<TStrategySummary, StrategyCount> Strategies;
    double BrierNetwork = 0;
    double BrierScaled = 0;
    double BrierBaseRate = 0;
    std::array<TReliabilityBin, 10> Reliability;
};

struct TBacktestResult
{
    int Guess = 0;
    int Pool = 0;
    int OrUp = 0;
    int RoundsAsked = 0;
    int Epochs = 0;
    int Tickets = 0;
    quint32 Seed = 0;
    bool Cancelled = false;
    QList<TBacktestRound> Rounds; // the finished rounds, oldest target first
    TBacktestSummary Summary;
};

struct TBacktestControl
{
    const std::atomic<bool>* Cancel = nullptr;
    // Called after each finished round, from the thread that ran it, one call at a time.
    std::function<void(int done, int total)> Progress;
    // Called as the summary after the last round advances, from any thread, one call at a time.
    std::function<void(int done, int total)> SummaryProgress;
};

// The input with its defaults filled in, or TamraError with the refusal's text.
TBacktestInput CheckedBacktestInput(TBacktestInput input);

// Runs the backtest; the same input gives the same result for any number of jobs. Throws TamraError
// for a refused input or a stored draw the training run cannot read.
TBacktestResult RunBacktest(const TBacktestInput& input, const TBacktestControl& control = {},
                            const TBacktestNetworkFactory& makeNetwork = MakeFannBacktestNetwork);

// One round on its own: what the engine does for the target at history position t.
TBacktestRound RunBacktestRound(const TBacktestInput& input, int position, TBacktestNetwork& network,
                                const std::atomic<bool>* cancel = nullptr);

// The statistics of the finished rounds, on up to jobs threads (the same for any number); progress as
// in TBacktestControl::SummaryProgress.
TBacktestSummary SummarizeBacktest(const QList<TBacktestRound>& rounds, int guess, int pool, int orUp,
                                   int jobs = 1,
                                   const std::function<void(int done, int total)>& progress = {});

// The seed of one stream of one round: the starting weights, the pseudo-random and the uniform tickets.
enum class TSeedStream
{
    StartingWeights,
    PseudoRandom,
    Uniform
};
quint32 RoundSeed(quint32 seed, int position, TSeedStream stream);

// The guess numbers drawn most often in the draws, ties to the lower number; a combination text.
QString MostFrequentCombination(const QStringList& draws, int guess, int pool);

// "better than chance (p = 0.012)" or "no better than chance (p = 0.41)".
QString ChanceVerdict(long double pValue);
QString FormatPValue(long double pValue);
