#pragma once

#include <QStringList>
#include <QtGlobal>

// Training algorithms by the ordinal that the configuration file and the settings dialog use; each
// ordinal is the network library's constant of the same number.
enum TTrainingAlgorithm : quint8
{
    taFANN_TRAIN_INCREMENTAL = 0,
    taFANN_TRAIN_BATCH = 1,
    taFANN_TRAIN_RPROP = 2,
    taFANN_TRAIN_QUICKPROP = 3
};

// Activation functions by ordinal; each ordinal is the network library's constant of the same number.
enum TActivationFunction : quint8
{
    afFANN_LINEAR = 0,
    afFANN_THRESHOLD = 1,
    afFANN_THRESHOLD_SYMMETRIC = 2,
    afFANN_SIGMOID = 3,
    afFANN_SIGMOID_STEPWISE = 4,
    afFANN_SIGMOID_SYMMETRIC = 5,
    afFANN_SIGMOID_SYMMETRIC_STEPWISE = 6,
    afFANN_GAUSSIAN = 7,
    afFANN_GAUSSIAN_SYMMETRIC = 8,
    afFANN_GAUSSIAN_STEPWISE = 9,
    afFANN_ELLIOT = 10,
    afFANN_ELLIOT_SYMMETRIC = 11,
    afFANN_LINEAR_PIECE = 12,
    afFANN_LINEAR_PIECE_SYMMETRIC = 13,
    afFANN_SIN_SYMMETRIC = 14,
    afFANN_COS_SYMMETRIC = 15,
    afFANN_SIN = 16,
    afFANN_COS = 17
};

// An ordinal as read from a file: activation 0..17 and training 0..3 keep their number, anything else
// becomes sigmoid (3) and RPROP (2).
TActivationFunction ActivationFunctionOf(int ordinal);
TTrainingAlgorithm TrainingAlgorithmOf(int ordinal);

// The network and its training, as a system stores them, the settings dialog edits them and the
// network component applies them. These initial values are the defaults everywhere.
struct TNetworkSettings
{
    qint32 EpochCount = 10000;
    float Alpha = 1.0f; // the connection rate
    float Momentum = 0.0f;
    float TeachRate = 0.7f;
    TActivationFunction ActivationFunctionHidden = afFANN_SIGMOID;
    TActivationFunction ActivationFunctionOutput = afFANN_SIGMOID;
    TTrainingAlgorithm TrainingAlgorithm = taFANN_TRAIN_RPROP;
    qint32 MiddleLayers = 1;
    // Stored and kept, but no run uses them.
    qint32 HardTuneEpochs = 500;
    qint32 FineTuneEpochs = 1000;

    bool operator==(const TNetworkSettings&) const = default;
};

// The range of a setting a user edits; a value outside it is set to the nearest bound.
struct TValueRange
{
    int low;
    int high;
    int clamp(qint64 value) const { return int(value < low ? low : value > high ? high : value); }
};
// The epoch count is a signed 32-bit count, so the largest it can hold is the ceiling.
inline constexpr TValueRange EpochCountRange{100, 2147483647};
inline constexpr TValueRange MiddleLayersRange{0, 100000};

// The library's names of the activation functions, in the order of their ordinals.
const QStringList& ActivationFunctionNames();

// The track bar position that shows a rate: value x 100 rounded half to even, held within 0..100.
int RatePosition(float value);
// The rate a track bar position stands for, formed in extended precision like the stored value.
float PositionRate(int position);
