#pragma once

#include <QList>
#include <array>

// One number of the pool with its predicted probability of being drawn next.
struct TNumberProb
{
    qint32 Number = 0;
    double Probability = 0.0;
};

// The probability list: one record per number, most probable first; a number's rank is its 1-based
// position.
using TProbabilityList = QList<TNumberProb>;

// The in-place quicksort by descending probability; its order among equal probabilities is part of
// the program's behaviour.
void SortProbabilities(TProbabilityList& list);

// Weight(n) = Probability x 100 rounded half to even; TotalWeight their sum in extended precision.
struct TWeightTable
{
    std::array<qint32, 100> Weight{};
    long double TotalWeight = 0;
};
// TotalWeight = 0; when the list holds exactly pool records, recomputes every weight and the total;
// otherwise the weights stay as they were.
void RebuildWeights(const TProbabilityList& list, int pool, TWeightTable& weights);

enum class TNumberClass
{
    MostProbable,
    AboveAverage,
    BelowAverage
};
// The class of the record at the given 1-based rank: rank <= guess is most probable; else
// Probability x 100 > totalWeight / pool is above average; else below.
TNumberClass ClassifyRank(const TProbabilityList& list, int rank, int guess, int pool,
                          long double totalWeight);
