#include "fannnetwork.h"

#include "core/conversions.h"
#include "core/tamraerror.h"

#include <floatfann.h>

#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::recursive_mutex& FannRandomMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

thread_local std::optional<quint32> t_fixedSeed;

const QString NotBuiltText = QStringLiteral("The nework has not been built");

// The ordinals are the library's constants.
static_assert(afFANN_LINEAR == FANN_LINEAR && afFANN_SIGMOID == FANN_SIGMOID && afFANN_COS == FANN_COS);
static_assert(taFANN_TRAIN_INCREMENTAL == FANN_TRAIN_INCREMENTAL && taFANN_TRAIN_RPROP == FANN_TRAIN_RPROP &&
              taFANN_TRAIN_QUICKPROP == FANN_TRAIN_QUICKPROP);

// The library's arithmetic is plain SSE, which ran 25-40 % slower while other code had left the upper
// halves of the AVX registers in use: Qt's AVX2 fill returns without clearing them, and every repaint
// calls it. Clearing them costs one instruction.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
const bool HasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
#endif

void ClearUpperVectorHalves()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // This unit is compiled for SSE only, so no value of the compiler's lives in an upper half.
    if (HasAvx)
        asm volatile("vzeroupper");
#endif
}
} // namespace

int FannActivationConstant(TActivationFunction value)
{
    return ActivationFunctionOf(value);
}

int FannTrainingConstant(TTrainingAlgorithm value)
{
    return TrainingAlgorithmOf(value);
}

// The library calls this at the start of every network it creates. It is replaced here so that a fixed
// seed can take effect; without one it seeds as the library does, from /dev/urandom or the clock.
extern "C" void fann_seed_rand()
{
    if (t_fixedSeed) {
        std::srand(*t_fixedSeed);
        return;
    }
    unsigned int seed = 0;
    FILE* source = std::fopen("/dev/urandom", "r");
    const bool read = source && std::fread(&seed, sizeof seed, 1, source) == 1;
    if (source)
        std::fclose(source);
    if (!read) {
        timeval now{};
        gettimeofday(&now, nullptr);
        seed = static_cast<unsigned int>(now.tv_usec);
    }
    std::srand(seed);
}

TFannFixedSeed::TFannFixedSeed(quint32 seed) : m_lock(FannRandomMutex()), m_previous(t_fixedSeed)
{
    t_fixedSeed = seed;
}

TFannFixedSeed::~TFannFixedSeed()
{
    t_fixedSeed = m_previous;
}

TFannNetwork::TFannNetwork(QObject* parent) : QObject(parent) {}

TFannNetwork::~TFannNetwork()
{
    Release();
}

TFannNetwork* TFannNetwork::CreateNN(QObject* owner)
{
    auto* network = new TFannNetwork(owner);
    network->setObjectName(QStringLiteral("NN"));
    network->m_layers = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")};
    return network;
}

void TFannNetwork::setLayers(const QStringList& layers)
{
    if (layers.size() < 2)
        throw TamraError(QStringLiteral("The network should have at least two layers"));
    m_layers = layers;
}

float TFannNetwork::LearningRate() const
{
    return m_network ? fann_get_learning_rate(m_network) : m_learningRate;
}

void TFannNetwork::setLearningRate(float value)
{
    m_learningRate = value;
    if (m_network)
        fann_set_learning_rate(m_network, value);
}

float TFannNetwork::ConnectionRate() const
{
    return m_network ? fann_get_connection_rate(m_network) : m_connectionRate;
}

void TFannNetwork::setConnectionRate(float value)
{
    m_connectionRate = value;
}

float TFannNetwork::LearningMometum() const
{
    return m_network ? fann_get_learning_momentum(m_network) : m_learningMomentum;
}

void TFannNetwork::setLearningMometum(float value)
{
    m_learningMomentum = value;
    if (m_network)
        fann_set_learning_momentum(m_network, value);
}

float TFannNetwork::MSE() const
{
    requireBuilt();
    return fann_get_MSE(m_network);
}

TTrainingAlgorithm TFannNetwork::TrainingAlgorithm() const
{
    return TrainingAlgorithmOf(m_network ? int(fann_get_training_algorithm(m_network)) : m_trainingAlgorithm);
}

void TFannNetwork::setTrainingAlgorithm(TTrainingAlgorithm value)
{
    const int constant = FannTrainingConstant(value);
    if (m_network)
        fann_set_training_algorithm(m_network, static_cast<fann_train_enum>(constant));
    m_trainingAlgorithm = constant;
}

TActivationFunction TFannNetwork::ActivationFunctionHidden() const
{
    return ActivationFunctionOf(m_activationHidden);
}

void TFannNetwork::setActivationFunctionHidden(TActivationFunction value)
{
    const int constant = FannActivationConstant(value);
    if (m_network)
        fann_set_activation_function_hidden(m_network, static_cast<fann_activationfunc_enum>(constant));
    m_activationHidden = constant;
}

TActivationFunction TFannNetwork::ActivationFunctionOutput() const
{
    return ActivationFunctionOf(m_activationOutput);
}

void TFannNetwork::setActivationFunctionOutput(TActivationFunction value)
{
    const int constant = FannActivationConstant(value);
    if (m_network)
        fann_set_activation_function_output(m_network, static_cast<fann_activationfunc_enum>(constant));
    m_activationOutput = constant;
}

void TFannNetwork::applySettings(const TNetworkSettings& settings)
{
    setConnectionRate(settings.Alpha);
    setLearningMometum(settings.Momentum);
    setLearningRate(settings.TeachRate);
    setActivationFunctionHidden(settings.ActivationFunctionHidden);
    setActivationFunctionOutput(settings.ActivationFunctionOutput);
    setTrainingAlgorithm(settings.TrainingAlgorithm);
}

TNetworkSettings TFannNetwork::settingsInUse(TNetworkSettings settings) const
{
    settings.Alpha = ConnectionRate();
    settings.Momentum = LearningMometum();
    settings.TeachRate = LearningRate();
    settings.ActivationFunctionHidden = ActivationFunctionHidden();
    settings.ActivationFunctionOutput = ActivationFunctionOutput();
    settings.TrainingAlgorithm = TrainingAlgorithm();
    return settings;
}

void TFannNetwork::Build()
{
    if (m_layers.isEmpty())
        throw TamraError(QStringLiteral("You need to specify the Layers property"));

    std::vector<unsigned int> sizes;
    sizes.reserve(m_layers.size());
    for (const QString& entry : m_layers) {
        const qint32 size = StrToInt(entry);
        // The library takes an empty layer without complaint and then misbehaves.
        if (size < 1)
            throw TamraError(InvalidIntegerText(entry));
        sizes.push_back(static_cast<unsigned int>(size));
    }

    Release();
    const auto count = static_cast<unsigned int>(sizes.size());
    fann* network = nullptr;
    {
        std::unique_lock<std::recursive_mutex> shared(FannRandomMutex(), std::defer_lock);
        std::optional<TFannFixedSeed> fixed;
        if (m_startingWeightsSeed)
            fixed.emplace(*m_startingWeightsSeed);
        else
            shared.lock();
        network = m_connectionRate >= 1.0f ? fann_create_standard_array(count, sizes.data())
                                           : fann_create_sparse_array(m_connectionRate, count, sizes.data());
        if (!network)
            throw TamraError(QStringLiteral("Unable to create the neural network"));
        // Seeded again here as well, so that the starting weights are fixed even where the library's
        // own seeding could not be replaced.
        if (m_startingWeightsSeed)
            std::srand(*m_startingWeightsSeed);
        fann_randomize_weights(network, -0.5f, 0.5f);
    }
    fann_set_learning_rate(network, m_learningRate);
    fann_set_learning_momentum(network, m_learningMomentum);
    fann_set_activation_steepness_hidden(network, 0.5f);
    fann_set_activation_steepness_output(network, 0.5f);
    fann_set_activation_function_hidden(network, static_cast<fann_activationfunc_enum>(m_activationHidden));
    fann_set_activation_function_output(network, static_cast<fann_activationfunc_enum>(m_activationOutput));
    fann_set_training_algorithm(network, static_cast<fann_train_enum>(m_trainingAlgorithm));

    m_network = network;
    m_outputCount = static_cast<int>(sizes.back());
    m_built = true;
}

float TFannNetwork::Train(const float* inputs, const float* outputs)
{
    requireBuilt();
    ClearUpperVectorHalves();
    fann_reset_MSE(m_network);
    // The library only reads both arrays; its signature merely lacks the const.
    fann_train(m_network, const_cast<fann_type*>(inputs), const_cast<fann_type*>(outputs));
    return fann_get_MSE(m_network);
}

void TFannNetwork::Run(const float* inputs, float* outputs, int outputCount)
{
    requireBuilt();
    ClearUpperVectorHalves();
    const fann_type* result = fann_run(m_network, const_cast<fann_type*>(inputs));
    // A longer array would read past the library's output layer.
    std::copy_n(result, std::clamp(outputCount, 0, m_outputCount), outputs);
}

void TFannNetwork::Release()
{
    if (m_network)
        fann_destroy(m_network);
    m_network = nullptr;
    m_built = false;
    m_outputCount = 0;
}

void TFannNetwork::BuildLayers(const QStringList& layers)
{
    m_layers.clear();
    m_layers.append(layers);
    Build();
}

void TFannNetwork::requireBuilt() const
{
    if (!m_built)
        throw TamraError(NotBuiltText);
}
