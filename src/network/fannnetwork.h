#pragma once

#include "core/networksettings.h"
#include "core/training.h"

#include <QObject>
#include <QStringList>
#include <mutex>
#include <optional>

// The library's network stays opaque here; only fannnetwork.cpp sees its headers.
struct fann;

// Ordinal -> library constant, with the substitutes of ActivationFunctionOf and TrainingAlgorithmOf.
int FannActivationConstant(TActivationFunction value);
int FannTrainingConstant(TTrainingAlgorithm value);

// Owns at most one feed-forward network of the library and keeps its parameters while none exists, so
// that settings can be loaded and edited at any time and take effect at the next Build.
class TFannNetwork : public QObject, public TTrainableNetwork
{
    Q_OBJECT

public:
    explicit TFannNetwork(QObject* parent = nullptr);
    ~TFannNetwork() override;

    // The main window's instance "NN" with its initial layers 2, 3, 1.
    static TFannNetwork* CreateNN(QObject* owner);

    bool Built() const { return m_built; }

    // The list itself: callers may clear it and add to it.
    QStringList& Layers() { return m_layers; }
    const QStringList& Layers() const { return m_layers; }
    // Throws TamraError "The network should have at least two layers" for fewer than two entries.
    void setLayers(const QStringList& layers);

    float LearningRate() const;
    void setLearningRate(float value);
    float ConnectionRate() const;
    // Takes effect at the next Build.
    void setConnectionRate(float value);
    float LearningMometum() const;
    void setLearningMometum(float value);
    // Throws TamraError "The nework has not been built" when not built.
    float MSE() const;
    TTrainingAlgorithm TrainingAlgorithm() const;
    void setTrainingAlgorithm(TTrainingAlgorithm value);
    // The stored values; the network is not asked.
    TActivationFunction ActivationFunctionHidden() const;
    void setActivationFunctionHidden(TActivationFunction value);
    TActivationFunction ActivationFunctionOutput() const;
    void setActivationFunctionOutput(TActivationFunction value);

    // Takes the rates, the activation functions and the training algorithm of the settings; the epoch
    // count and the hidden layer belong to the training run.
    void applySettings(const TNetworkSettings& settings);
    // The settings with the rates, functions and algorithm the network holds now: a built network
    // reports the connection rate it was built with.
    TNetworkSettings settingsInUse(TNetworkSettings settings) const;

    // A fresh network from the properties; any earlier one is destroyed once the layer list converted.
    void Build();
    // Trains once on the pair; the mean square error of that pair.
    float Train(const float* inputs, const float* outputs) override;
    // Copies the first outputCount outputs (at most the output layer's size).
    void Run(const float* inputs, float* outputs, int outputCount) override;
    void Release();

    // Layers replaced as a whole (without the two-layer check), then Build.
    void BuildLayers(const QStringList& layers) override;

    // With a seed, every Build draws the same starting weights (and, for a sparse network, the same
    // connections); without one, the library seeds itself afresh as usual.
    void setStartingWeightsSeed(std::optional<quint32> seed) { m_startingWeightsSeed = seed; }

    // The library's network, or null; for tests and measurements that look at the library directly.
    fann* Handle() const { return m_network; }

private:
    void requireBuilt() const;

    fann* m_network = nullptr;
    bool m_built = false;
    QStringList m_layers;
    float m_learningRate = TNetworkSettings{}.TeachRate;
    float m_connectionRate = TNetworkSettings{}.Alpha;
    float m_learningMomentum = TNetworkSettings{}.Momentum;
    int m_activationHidden = TNetworkSettings{}.ActivationFunctionHidden;
    int m_activationOutput = TNetworkSettings{}.ActivationFunctionOutput;
    int m_trainingAlgorithm = TNetworkSettings{}.TrainingAlgorithm;
    int m_outputCount = 0; // size of the built network's output layer
    std::optional<quint32> m_startingWeightsSeed;
};

// The library draws from the C library's rand(), one state for the whole process. Every Build holds
// this lock while it creates and randomises; code that calls the library directly holds it the same
// way, and while it is held on a thread the library seeds rand() with the given seed instead of afresh.
class TFannFixedSeed
{
public:
    explicit TFannFixedSeed(quint32 seed);
    ~TFannFixedSeed();
    TFannFixedSeed(const TFannFixedSeed&) = delete;
    TFannFixedSeed& operator=(const TFannFixedSeed&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
    std::optional<quint32> m_previous;
};
