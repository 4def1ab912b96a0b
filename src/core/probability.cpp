#include "probability.h"

#include "numberformat.h"

#include <limits>

namespace {

int CompareProbabilities(const TNumberProb& a, const TNumberProb& b)
{
    const double difference = b.Probability - a.Probability;
    if (difference > 0)
        return 1;
    if (difference < 0)
        return -1;
    return 0;
}

// The order among equal probabilities is what this exact procedure yields, so it is kept as it is
// rather than replaced by std::sort.
void QuickSort(TProbabilityList& list, qsizetype left, qsizetype right)
{
    qsizetype i;
    do {
        i = left;
        qsizetype j = right;
        const TNumberProb pivot = list[(left + right) / 2];
        do {
            while (CompareProbabilities(list[i], pivot) < 0)
                ++i;
            while (CompareProbabilities(list[j], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(list[i], list[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            QuickSort(list, left, j);
        left = i;
    } while (i < right);
}

} // namespace

void SortProbabilities(TProbabilityList& list)
{
    if (list.size() > 1)
        QuickSort(list, 0, list.size() - 1);
}

void RebuildWeights(const TProbabilityList& list, int pool, TWeightTable& weights)
{
    weights.TotalWeight = 0;
    if (list.size() != pool)
        return;
    for (const TNumberProb& record : list) {
        // A number outside the table cannot come from a sound list; it gets no weight slot.
        if (record.Number < 0 || std::size_t(record.Number) >= weights.Weight.size())
            continue;
        const qint64 rounded = RoundHalfEven(static_cast<long double>(record.Probability) * 100.0L);
        const qint32 weight = qint32(qBound(qint64(std::numeric_limits<qint32>::min()), rounded,
                                            qint64(std::numeric_limits<qint32>::max())));
        weights.Weight[std::size_t(record.Number)] = weight;
        weights.TotalWeight += weight;
    }
}

TNumberClass ClassifyRank(const TProbabilityList& list, int rank, int guess, int pool,
                          long double totalWeight)
{
    if (rank <= guess)
        return TNumberClass::MostProbable;
    if (rank < 1 || rank > list.size())
        return TNumberClass::BelowAverage;
    const long double percent = static_cast<long double>(list[rank - 1].Probability) * 100.0L;
    return percent > totalWeight / pool ? TNumberClass::AboveAverage : TNumberClass::BelowAverage;
}
