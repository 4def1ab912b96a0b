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

const QStringList& ActivationFunctionNames()
{
    static const QStringList names{"FANN_LINEAR",
                                   "FANN_THRESHOLD",
                                   "FANN_THRESHOLD_SYMMETRIC",
                                   "FANN_SIGMOID",
                                   "FANN_SIGMOID_STEPWISE",
                                   "FANN_SIGMOID_SYMMETRIC",
                                   "FANN_SIGMOID_SYMMETRIC_STEPWISE",
                                   "FANN_GAUSSIAN",
                                   "FANN_GAUSSIAN_SYMMETRIC",
                                   "FANN_GAUSSIAN_STEPWISE",
                                   "FANN_ELLIOT",
                                   "FANN_ELLIOT_SYMMETRIC",
                                   "FANN_LINEAR_PIECE",
                                   "FANN_LINEAR_PIECE_SYMMETRIC",
                                   "FANN_SIN_SYMMETRIC",
                                   "FANN_COS_SYMMETRIC",
                                   "FANN_SIN",
                                   "FANN_COS"};
    return names;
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
