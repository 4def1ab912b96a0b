#include "core/tamraerror.h"
#include "network/fannnetwork.h"

#include <QtTest>
#include <floatfann.h>

#include <functional>
#include <memory>

// The library keeps the text of an error that has no network to hold it (a refused create) and never
// frees it; under the leak checker that is its leak, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:fann_error\n";
}

namespace {
struct FannDeleter
{
    void operator()(fann* network) const { fann_destroy(network); }
};
using FannCopy = std::unique_ptr<fann, FannDeleter>;

QString ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const TamraError& error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

int HiddenActivation(fann* network)
{
    return fann_get_activation_function(network, 1, 0);
}

int OutputActivation(fann* network)
{
    return fann_get_activation_function(network, int(fann_get_num_layers(network)) - 1, 0);
}
} // namespace

class TestFannNetwork : public QObject
{
    Q_OBJECT

private slots:
    void conversions_data();
    void conversions();
    void defaultsAndWindowInstance();
    void storedValuesWhileUnbuilt();
    void buildHandsThePropertiesToTheLibrary();
    void builtReadsAndWrites();
    void connectionRateWaitsForTheNextBuild();
    void releaseBringsBackTheStoredValues();
    void fullOrSparse_data();
    void fullOrSparse();
    void errors_data();
    void errors();
    void failedConversionKeepsTheEarlierNetwork();
    void trainReturnsTheErrorOfThatPairOnly();
    void runCopiesTheFirstOutputs();
    void buildLayersReplacesTheList();
    void startingWeightsFollowTheSeed_data();
    void startingWeightsFollowTheSeed();
};

void TestFannNetwork::conversions_data()
{
    QTest::addColumn<bool>("activation");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("activation linear") << true << 0 << 0;
    QTest::newRow("activation sigmoid symmetric") << true << 5 << 5;
    QTest::newRow("activation cos, the last") << true << 17 << 17;
    QTest::newRow("activation 18 gives sigmoid") << true << 18 << 3;
    QTest::newRow("activation 255 gives sigmoid") << true << 255 << 3;
    QTest::newRow("training incremental") << false << 0 << 0;
    QTest::newRow("training batch") << false << 1 << 1;
    QTest::newRow("training quickprop, the last") << false << 3 << 3;
    QTest::newRow("training 4 gives rprop") << false << 4 << 2;
    QTest::newRow("training 255 gives rprop") << false << 255 << 2;
}

void TestFannNetwork::conversions()
{
    QFETCH(bool, activation);
    QFETCH(int, value);
    QFETCH(int, expected);

    // Both directions, and through a network: built and unbuilt.
    TFannNetwork network;
    network.setLayers({"2", "2", "2"});
    if (activation) {
        QCOMPARE(FannActivationConstant(TActivationFunction(value)), expected);
        QCOMPARE(int(ActivationFunctionOf(value)), expected);
        network.setActivationFunctionHidden(TActivationFunction(value));
        network.setActivationFunctionOutput(TActivationFunction(value));
        QCOMPARE(int(network.ActivationFunctionHidden()), expected);
        network.Build();
        QCOMPARE(HiddenActivation(network.Handle()), expected);
        QCOMPARE(OutputActivation(network.Handle()), expected);
        network.setActivationFunctionHidden(afFANN_LINEAR);
        network.setActivationFunctionHidden(TActivationFunction(value));
        QCOMPARE(HiddenActivation(network.Handle()), expected);
        QCOMPARE(int(network.ActivationFunctionHidden()), expected);
    } else {
        QCOMPARE(FannTrainingConstant(TTrainingAlgorithm(value)), expected);
        QCOMPARE(int(TrainingAlgorithmOf(value)), expected);
        network.setTrainingAlgorithm(TTrainingAlgorithm(value));
        QCOMPARE(int(network.TrainingAlgorithm()), expected);
        network.Build();
        QCOMPARE(int(fann_get_training_algorithm(network.Handle())), expected);
        network.setTrainingAlgorithm(taFANN_TRAIN_INCREMENTAL);
        network.setTrainingAlgorithm(TTrainingAlgorithm(value));
        QCOMPARE(int(fann_get_training_algorithm(network.Handle())), expected);
    }
}

void TestFannNetwork::defaultsAndWindowInstance()
{
    QObject window;
    TFannNetwork* nn = TFannNetwork::CreateNN(&window);
    QCOMPARE(nn->parent(), &window);
    QCOMPARE(window.findChild<TFannNetwork*>("NN"), nn);
    QCOMPARE(nn->Layers(), QStringList({"2", "3", "1"}));

    TFannNetwork plain;
    QVERIFY(plain.Layers().isEmpty());
    for (const TFannNetwork* network :
         {static_cast<const TFannNetwork*>(nn), static_cast<const TFannNetwork*>(&plain)}) {
        QVERIFY(!network->Built());
        QVERIFY(!network->Handle());
        QCOMPARE(network->LearningRate(), 0.7f);
        QCOMPARE(double(network->LearningRate()), 0.699999988079071);
        QCOMPARE(network->ConnectionRate(), 1.0f);
        QCOMPARE(network->LearningMometum(), 0.0f);
        QCOMPARE(network->TrainingAlgorithm(), taFANN_TRAIN_RPROP);
        QCOMPARE(network->ActivationFunctionHidden(), afFANN_SIGMOID);
        QCOMPARE(network->ActivationFunctionOutput(), afFANN_SIGMOID);
    }
}

void TestFannNetwork::storedValuesWhileUnbuilt()
{
    TFannNetwork network;
    network.setLearningRate(0.25f);
    network.setConnectionRate(0.5f);
    network.setLearningMometum(0.125f);
    network.setTrainingAlgorithm(taFANN_TRAIN_QUICKPROP);
    network.setActivationFunctionHidden(afFANN_ELLIOT);
    network.setActivationFunctionOutput(afFANN_GAUSSIAN);
    network.setLayers({"4", "5"});

    QVERIFY(!network.Built());
    QCOMPARE(network.LearningRate(), 0.25f);
    QCOMPARE(network.ConnectionRate(), 0.5f);
    QCOMPARE(network.LearningMometum(), 0.125f);
    QCOMPARE(network.TrainingAlgorithm(), taFANN_TRAIN_QUICKPROP);
    QCOMPARE(network.ActivationFunctionHidden(), afFANN_ELLIOT);
    QCOMPARE(network.ActivationFunctionOutput(), afFANN_GAUSSIAN);
    QCOMPARE(network.Layers(), QStringList({"4", "5"}));
}

void TestFannNetwork::buildHandsThePropertiesToTheLibrary()
{
    TFannNetwork network;
    network.setLayers({"8", "3", "39"});
    network.setLearningRate(0.3f);
    network.setLearningMometum(0.2f);
    network.setTrainingAlgorithm(taFANN_TRAIN_INCREMENTAL);
    network.setActivationFunctionHidden(afFANN_SIGMOID_SYMMETRIC);
    network.setActivationFunctionOutput(afFANN_LINEAR);
    network.Build();

    fann* handle = network.Handle();
    QVERIFY(network.Built());
    QVERIFY(handle);
    QCOMPARE(fann_get_num_layers(handle), 3u);
    QCOMPARE(fann_get_num_input(handle), 8u);
    QCOMPARE(fann_get_num_output(handle), 39u);
    QCOMPARE(fann_get_learning_rate(handle), 0.3f);
    QCOMPARE(fann_get_learning_momentum(handle), 0.2f);
    QCOMPARE(int(fann_get_training_algorithm(handle)), int(FANN_TRAIN_INCREMENTAL));
    QCOMPARE(HiddenActivation(handle), int(FANN_SIGMOID_SYMMETRIC));
    QCOMPARE(OutputActivation(handle), int(FANN_LINEAR));
    QCOMPARE(fann_get_activation_steepness(handle, 1, 0), 0.5f);
    QCOMPARE(fann_get_activation_steepness(handle, 2, 38), 0.5f);

    const unsigned int count = fann_get_total_connections(handle);
    std::vector<fann_connection> connections(count);
    fann_get_connection_array(handle, connections.data());
    bool spread = false;
    for (const fann_connection& connection : connections) {
        QVERIFY2(connection.weight >= -0.5f && connection.weight <= 0.5f,
                 qPrintable(QString::number(connection.weight)));
        spread = spread || std::abs(connection.weight) > 0.2f;
    }
    // The library's own range is -0.1..0.1; wider weights show that the build randomised them.
    QVERIFY(spread);
}

void TestFannNetwork::builtReadsAndWrites()
{
    TFannNetwork network;
    network.setLayers({"3", "2", "4"});
    network.Build();
    fann* handle = network.Handle();

    // Rates, momentum and algorithm are read from the library; the activation functions are not.
    fann_set_learning_rate(handle, 0.125f);
    fann_set_learning_momentum(handle, 0.375f);
    fann_set_training_algorithm(handle, FANN_TRAIN_BATCH);
    fann_set_activation_function_hidden(handle, FANN_GAUSSIAN);
    fann_set_activation_function_output(handle, FANN_COS);
    QCOMPARE(network.LearningRate(), 0.125f);
    QCOMPARE(network.LearningMometum(), 0.375f);
    QCOMPARE(network.TrainingAlgorithm(), taFANN_TRAIN_BATCH);
    QCOMPARE(network.ActivationFunctionHidden(), afFANN_SIGMOID);
    QCOMPARE(network.ActivationFunctionOutput(), afFANN_SIGMOID);

    network.setLearningRate(0.5f);
    network.setLearningMometum(0.25f);
    network.setTrainingAlgorithm(taFANN_TRAIN_QUICKPROP);
    network.setActivationFunctionHidden(afFANN_SIGMOID_SYMMETRIC);
    network.setActivationFunctionOutput(afFANN_THRESHOLD);
    QCOMPARE(fann_get_learning_rate(handle), 0.5f);
    QCOMPARE(fann_get_learning_momentum(handle), 0.25f);
    QCOMPARE(int(fann_get_training_algorithm(handle)), int(FANN_TRAIN_QUICKPROP));
    QCOMPARE(HiddenActivation(handle), int(FANN_SIGMOID_SYMMETRIC));
    QCOMPARE(OutputActivation(handle), int(FANN_THRESHOLD));
    QCOMPARE(network.ActivationFunctionHidden(), afFANN_SIGMOID_SYMMETRIC);
    QCOMPARE(network.ActivationFunctionOutput(), afFANN_THRESHOLD);
    QCOMPARE(network.MSE(), fann_get_MSE(handle));
}

void TestFannNetwork::connectionRateWaitsForTheNextBuild()
{
    TFannNetwork network;
    network.setLayers({"10", "20", "30"});
    network.Build();
    fann* first = network.Handle();
    const unsigned int full = fann_get_total_connections(first);

    network.setConnectionRate(0.5f);
    QCOMPARE(network.Handle(), first);
    QCOMPARE(fann_get_total_connections(first), full);
    QCOMPARE(network.ConnectionRate(), 1.0f); // still the network's

    network.Build();
    QVERIFY(network.Built());
    QVERIFY(fann_get_total_connections(network.Handle()) < full);
    QCOMPARE(network.ConnectionRate(), 0.5f);
}

void TestFannNetwork::releaseBringsBackTheStoredValues()
{
    TFannNetwork network;
    network.setLayers({"10", "20", "30"});
    network.setLearningRate(0.3f);
    network.setLearningMometum(0.1f);
    network.setConnectionRate(0.75f);
    network.Build();
    fann_set_learning_rate(network.Handle(), 0.9f);
    fann_set_learning_momentum(network.Handle(), 0.8f);
    network.setConnectionRate(0.6f);
    QCOMPARE(network.LearningRate(), 0.9f);
    QCOMPARE(network.ConnectionRate(), 0.75f);

    network.Release();
    QVERIFY(!network.Built());
    QVERIFY(!network.Handle());
    QCOMPARE(network.LearningRate(), 0.3f);
    QCOMPARE(network.LearningMometum(), 0.1f);
    QCOMPARE(network.ConnectionRate(), 0.6f);
    QCOMPARE(ErrorOf([&] { network.MSE(); }), QStringLiteral("The nework has not been built"));
    network.Release();
    QVERIFY(!network.Built());
}

void TestFannNetwork::fullOrSparse_data()
{
    QTest::addColumn<float>("rate");
    QTest::addColumn<bool>("full");
    QTest::newRow("exactly 1.0 is full") << 1.0f << true;
    QTest::newRow("above 1.0 is full") << 1.5f << true;
    QTest::newRow("0.99 is sparse") << 0.99f << false;
    QTest::newRow("0.5 is sparse") << 0.5f << false;
}

void TestFannNetwork::fullOrSparse()
{
    QFETCH(float, rate);
    QFETCH(bool, full);
    TFannNetwork network;
    network.setLayers({"10", "20", "30"});
    network.setConnectionRate(rate);
    network.Build();
    // Every neuron and bias of one layer to every neuron of the next.
    const unsigned int allConnections = 11 * 20 + 21 * 30;
    const unsigned int connections = fann_get_total_connections(network.Handle());
    if (full) {
        QCOMPARE(connections, allConnections);
        QCOMPARE(network.ConnectionRate(), 1.0f);
    } else {
        QVERIFY(connections < allConnections);
        QCOMPARE(network.ConnectionRate(), rate);
    }
}

void TestFannNetwork::errors_data()
{
    QTest::addColumn<QStringList>("layers");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("text");

    const QString notBuilt = QStringLiteral("The nework has not been built");
    QTest::newRow("build without layers") << QStringList() << "build"
                                          << "You need to specify the Layers property";
    QTest::newRow("build with a word") << QStringList{"3", "x", "2"} << "build"
                                       << "'x' is not a valid integer value";
    QTest::newRow("build with a decimal") << QStringList{"3", "2.5"} << "build"
                                          << "'2.5' is not a valid integer value";
    QTest::newRow("build with an empty entry") << QStringList{"3", ""} << "build"
                                               << "'' is not a valid integer value";
    QTest::newRow("build with an empty layer") << QStringList{"3", "0", "2"} << "build"
                                               << "'0' is not a valid integer value";
    QTest::newRow("build with a negative layer") << QStringList{"3", "-4"} << "build"
                                                 << "'-4' is not a valid integer value";
    QTest::newRow("build with one layer") << QStringList{"3"} << "build"
                                          << "Unable to create the neural network";
    QTest::newRow("set no layers") << QStringList{"3", "2"} << "set0"
                                   << "The network should have at least two layers";
    QTest::newRow("set one layer") << QStringList{"3", "2"} << "set1"
                                   << "The network should have at least two layers";
    QTest::newRow("train before build") << QStringList{"3", "2"} << "train" << notBuilt;
    QTest::newRow("run before build") << QStringList{"3", "2"} << "run" << notBuilt;
    QTest::newRow("mse before build") << QStringList{"3", "2"} << "mse" << notBuilt;
}

void TestFannNetwork::errors()
{
    QFETCH(QStringList, layers);
    QFETCH(QString, operation);
    QFETCH(QString, text);

    TFannNetwork network;
    network.Layers() = layers;
    float inputs[3] = {1, 2, 3};
    float outputs[2] = {0, 1};
    const QString error = ErrorOf([&] {
        if (operation == "build")
            network.Build();
        else if (operation == "set0")
            network.setLayers({});
        else if (operation == "set1")
            network.setLayers({"5"});
        else if (operation == "train")
            network.Train(inputs, outputs);
        else if (operation == "run")
            network.Run(inputs, outputs, 2);
        else if (operation == "mse")
            network.MSE();
    });
    QCOMPARE(error, text);
    QVERIFY(!network.Built());
    QVERIFY(!network.Handle());
    QCOMPARE(network.Layers(), layers);
}

void TestFannNetwork::failedConversionKeepsTheEarlierNetwork()
{
    TFannNetwork network;
    network.setLayers({"3", "2"});
    network.Build();
    fann* first = network.Handle();

    network.Layers()[1] = "two";
    QCOMPARE(ErrorOf([&] { network.Build(); }), QStringLiteral("'two' is not a valid integer value"));
    QVERIFY(network.Built());
    QCOMPARE(network.Handle(), first);
    const float inputs[3] = {1, 2, 3};
    const float outputs[2] = {0, 1};
    network.Train(inputs, outputs);

    // The library refusing the network leaves none behind.
    network.Layers() = QStringList{"3"};
    QCOMPARE(ErrorOf([&] { network.Build(); }), QStringLiteral("Unable to create the neural network"));
    QVERIFY(!network.Built());
    QVERIFY(!network.Handle());
}

void TestFannNetwork::trainReturnsTheErrorOfThatPairOnly()
{
    TFannNetwork network;
    network.setLayers({"3", "4", "5"});
    network.Build();
    const float first[3] = {0.1f, 0.9f, 0.4f};
    const float firstTarget[5] = {1, 0, 0, 1, 0};
    const float second[3] = {0.7f, 0.2f, 0.5f};
    const float secondTarget[5] = {0, 1, 1, 0, 0};

    network.Train(first, firstTarget);
    FannCopy before(fann_copy(network.Handle()));
    const float error = network.Train(second, secondTarget);

    // The error of the second pair alone, against the outputs before its update.
    const fann_type* outputs = fann_run(before.get(), const_cast<fann_type*>(second));
    double sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += (secondTarget[i] - outputs[i]) * (secondTarget[i] - outputs[i]);
    QVERIFY(error > 0.0f);
    QVERIFY2(std::abs(error - sum / 5) < 1e-6, qPrintable(QString("%1 vs %2").arg(error).arg(sum / 5)));
    QCOMPARE(network.MSE(), error);
}

void TestFannNetwork::runCopiesTheFirstOutputs()
{
    TFannNetwork network;
    network.setLayers({"2", "3", "4"});
    network.Build();
    const float inputs[2] = {0.25f, 0.75f};
    const fann_type* expected = fann_run(network.Handle(), const_cast<fann_type*>(inputs));
    const std::vector<float> library(expected, expected + 4);

    float outputs[6] = {-7, -7, -7, -7, -7, -7};
    network.Run(inputs, outputs, 2);
    QCOMPARE(outputs[0], library[0]);
    QCOMPARE(outputs[1], library[1]);
    QCOMPARE(outputs[2], -7.0f);

    // More room than outputs: the outputs there are, nothing past them.
    network.Run(inputs, outputs, 6);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(outputs[i], library[i]);
    QCOMPARE(outputs[4], -7.0f);
    QCOMPARE(outputs[5], -7.0f);
}

void TestFannNetwork::buildLayersReplacesTheList()
{
    TFannNetwork network;
    network.setLayers({"9", "9", "9", "9"});
    TTrainableNetwork& trainable = network;
    trainable.BuildLayers({"7", "49"});
    QCOMPARE(network.Layers(), QStringList({"7", "49"}));
    QCOMPARE(fann_get_num_layers(network.Handle()), 2u);
    QCOMPARE(fann_get_num_input(network.Handle()), 7u);
    QCOMPARE(fann_get_num_output(network.Handle()), 49u);
}

namespace {
std::vector<fann_type> StartingWeights(std::optional<quint32> seed, float connectionRate)
{
    TFannNetwork network;
    network.setConnectionRate(connectionRate);
    network.setStartingWeightsSeed(seed);
    network.BuildLayers({"4", "5", "6"});
    std::vector<fann_connection> connections(fann_get_total_connections(network.Handle()));
    fann_get_connection_array(network.Handle(), connections.data());
    std::vector<fann_type> weights;
    for (const fann_connection& connection : connections) {
        weights.push_back(fann_type(connection.from_neuron));
        weights.push_back(connection.weight);
    }
    return weights;
}
} // namespace

void TestFannNetwork::startingWeightsFollowTheSeed_data()
{
    QTest::addColumn<float>("connectionRate");
    QTest::newRow("fully connected") << 1.0f;
    QTest::newRow("sparse, whose connections are drawn too") << 0.5f;
}

// A fixed seed gives the same network every time (what makes a backtest repeatable); without one every
// build draws afresh, as "Recalculate network" always has.
void TestFannNetwork::startingWeightsFollowTheSeed()
{
    QFETCH(float, connectionRate);
    QCOMPARE(StartingWeights(7u, connectionRate), StartingWeights(7u, connectionRate));
    QVERIFY(StartingWeights(7u, connectionRate) != StartingWeights(8u, connectionRate));
    QVERIFY(StartingWeights(std::nullopt, connectionRate) != StartingWeights(std::nullopt, connectionRate));
}

QTEST_GUILESS_MAIN(TestFannNetwork)
#include "tst_fannnetwork.moc"
