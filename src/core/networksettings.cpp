#include "networksettings.h"

#include "numberformat.h"

TActivationFunction ActivationFunctionOf(int ordinal)
{
    return ordinal >= afFANN_LINEAR && ordinal <= afFANN_COS ? TActivationFunction(ordinal) : afFANN_SIGMOID;
}

TTrainingAlgorithm TrainingAlgorithmOf(int ordinal)
{
    return ordinal >= taFANN_TRAIN_INCREMENTAL && ordinal <= taFANN_TRAIN_QUICKPROP
               ? TTrainingAlgorithm(ordinal)
               : taFANN_TRAIN_RPROP;
}

int RatePosition(float value)
{
    const long double scaled = static_cast<long double>(value) * 100;
    // Also catches NaN, which no comparison lets through.
    if (!(scaled > 0))
        return 0;
    if (scaled >= 100)
        return 100;
    return static_cast<int>(RoundHalfEven(scaled));
}

float PositionRate(int position)
{
    return static_cast<float>(static_cast<long double>(position) * 0.01L);
}
