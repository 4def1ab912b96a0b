#include "core/tamraerror.h"
#include "core/training.h"
#include "core/trainingrunner.h"

#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <functional>

namespace {
const QStringList History{"03,06,09", "02,04,08", "01,05,07"}; // guess 3, pool 9, newest first
const QList<float> Prediction{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};

// Answers with scripted errors and records every thread that used it and whether two calls ever ran at
// once. A gate can hold one training step until the test lets it go.
class TWatchedNetwork : public TTrainableNetwork
{
public:
    void BuildLayers(const QStringList& layers) override
    {
        const Use use(*this);
        if (failBuild)
            throw TamraError(QStringLiteral("Unable to create the neural network"));
        builds.append(layers);
    }

    float Train(const float*, const float*) override
    {
        const Use use(*this);
        ++steps;
        if (steps == holdAtStep) {
            atGate = true;
            gateTimedOut = !gate.tryAcquire(1, 20000);
        }
        if (steps == failAtStep)
            throw TamraError(QStringLiteral("step %1 failed").arg(steps));
        return errorOf ? errorOf(steps) : errors.value(steps - 1, 0.5f);
    }

    void Run(const float*, float* outputs, int outputCount) override
    {
        const Use use(*this);
        ++runs;
        for (int i = 0; i < outputCount; ++i)
            outputs[i] = Prediction.value(i);
    }

    bool failBuild = false;
    int failAtStep = 0;
    int holdAtStep = 0;
    QSemaphore gate;
    std::atomic<bool> atGate{false};
    QList<float> errors;
    std::function<float(int step)> errorOf;

    QList<QStringList> builds;
    int steps = 0;
    int runs = 0;
    QSet<QThread*> threads;
    bool overlapped = false;
    bool gateTimedOut = false;

private:
    // Marks one call; a second call while one is inside is an overlap.
    struct Use
    {
        explicit Use(TWatchedNetwork& network) : m_network(network)
        {
            if (m_network.m_inside.fetch_add(1) != 0)
                m_network.overlapped = true;
            m_network.threads.insert(QThread::currentThread());
        }
        ~Use() { m_network.m_inside.fetch_sub(1); }
        TWatchedNetwork& m_network;
    };
    std::atomic<int> m_inside{0};
};

// The calling thread's view of a run: its lines, the epochs reported and the threads of the hooks.
struct TRecordedRun
{
    QStringList lines;
    qsizetype largestBatch = 0;
    QList<int> epochs;
    QSet<QThread*> hookThreads;
    std::function<bool()> stopWhen = [] { return false; };

    TTrainingHooks hooks()
    {
        return {[this](int epoch) {
                    hookThreads.insert(QThread::currentThread());
                    epochs.append(epoch);
                },
                [this](const QStringList& batch) {
                    hookThreads.insert(QThread::currentThread());
                    lines.append(batch);
                    largestBatch = std::max(largestBatch, batch.size());
                },
                [this] {
                    hookThreads.insert(QThread::currentThread());
                    return stopWhen();
                }};
    }
};

constexpr int ReportMs = 5;
} // namespace

class TestTrainingRunner : public QObject
{
    Q_OBJECT

private slots:
    void aRunGivesWhatTheLoopGives_data();
    void aRunGivesWhatTheLoopGives();
    void theNetworkIsUsedByTheWorkerAloneAndTheCallerKeepsItsEvents();
    void stopEndsTheRunBeforeItsNextEpochWithoutAPrediction();
    void aFloodOfLinesWaitsForTheCaller();
    void linesComeWhileTheRunGoesOn();
    void errorsOfTheRunAreRaisedAfterTheLinesBeforeThem_data();
    void errorsOfTheRunAreRaisedAfterTheLinesBeforeThem();
    void aHookThatThrowsStopsTheRunAndIsRaised();
    void quittingTheApplicationStopsTheRun();
};

void TestTrainingRunner::aRunGivesWhatTheLoopGives_data()
{
    QTest::addColumn<int>("epochs");
    QTest::addColumn<QList<float>>("errors");
    QTest::newRow("improvements, an equal error and a worse one")
        << 4 << QList<float>{0.6f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.9f, 0.9f};
    QTest::newRow("no epochs") << 0 << QList<float>{};
    QTest::newRow("one epoch") << 1 << QList<float>{0.1f, 0.2f};
}

void TestTrainingRunner::aRunGivesWhatTheLoopGives()
{
    QFETCH(int, epochs);
    QFETCH(QList<float>, errors);

    TWatchedNetwork loopNetwork;
    loopNetwork.errors = errors;
    QStringList loopLines;
    TTrainingRun run(History, 3, 9, 1, epochs, [&](const QString& line) { loopLines.append(line); });
    run.start(loopNetwork);
    while (!run.epochsDone())
        run.runEpoch(loopNetwork);
    const QList<float> loopOutputs = run.finish(loopNetwork);

    TWatchedNetwork network;
    network.errors = errors;
    TRecordedRun recorded;
    TTrainingRunner runner(History, 3, 9, 1, epochs);
    QCOMPARE(runner.epochCount(), epochs);
    const TTrainingOutcome outcome = runner.exec(network, recorded.hooks(), ReportMs);

    QVERIFY(!outcome.stopped);
    QCOMPARE(outcome.epochs, epochs);
    QCOMPARE(outcome.outputs, loopOutputs);
    QCOMPARE(recorded.lines, loopLines);
    QCOMPARE(network.builds, loopNetwork.builds);
    QCOMPARE(network.steps, loopNetwork.steps);
    QCOMPARE(network.runs, 1);
    // The progress only moves forward and ends at the last epoch.
    QVERIFY(std::is_sorted(recorded.epochs.begin(), recorded.epochs.end()));
    QCOMPARE(recorded.epochs.isEmpty() ? 0 : recorded.epochs.last(), epochs);
}

void TestTrainingRunner::theNetworkIsUsedByTheWorkerAloneAndTheCallerKeepsItsEvents()
{
    TWatchedNetwork network;
    network.holdAtStep = 3;
    TRecordedRun recorded;
    bool timerFired = false;
    // Fires only if the caller's events are processed while the worker waits at the gate.
    QTimer::singleShot(0, this, [&] {
        timerFired = true;
        network.gate.release();
    });
    TTrainingRunner runner(History, 3, 9, 1, 50);
    const TTrainingOutcome outcome = runner.exec(network, recorded.hooks(), ReportMs);

    QVERIFY(timerFired);
    QVERIFY(!network.gateTimedOut);
    QCOMPARE(outcome.epochs, 50);
    QCOMPARE(network.steps, 100);
    QVERIFY(!network.overlapped);
    QCOMPARE(network.threads.size(), 1);
    QVERIFY(!network.threads.contains(QThread::currentThread()));
    QCOMPARE(recorded.hookThreads, QSet<QThread*>{QThread::currentThread()});
}

void TestTrainingRunner::stopEndsTheRunBeforeItsNextEpochWithoutAPrediction()
{
    TWatchedNetwork network;
    network.errors = {0.6f, 0.6f};
    network.holdAtStep = 2; // the last step of epoch 1
    TRecordedRun recorded;
    // Stop is asked while the worker waits in epoch 1, and only then may it go on.
    bool asked = false;
    recorded.stopWhen = [&] {
        if (network.atGate && !asked) {
            asked = true;
            QTimer::singleShot(0, this, [&] { network.gate.release(); });
        }
        return asked;
    };
    TTrainingRunner runner(History, 3, 9, 1, 1000000);
    const TTrainingOutcome outcome = runner.exec(network, recorded.hooks(), ReportMs);

    QVERIFY(!network.gateTimedOut);
    QVERIFY(outcome.stopped);
    QCOMPARE(outcome.epochs, 1);
    QVERIFY(outcome.outputs.isEmpty());
    QCOMPARE(network.steps, 2);
    QCOMPARE(network.runs, 0);
    QCOMPARE(recorded.lines,
             (QStringList{"network training started", " new min sqaure error, epoch 1, error 0.400000"}));
}

void TestTrainingRunner::aFloodOfLinesWaitsForTheCaller()
{
    // Two draws and an error that falls at every step: a new lowest error in every epoch.
    TWatchedNetwork network;
    network.errorOf = [](int step) { return 1.0f / float(step + 1); };
    TRecordedRun recorded;
    constexpr int Epochs = 100000;
    TTrainingRunner runner({"02,05,09", "01,04,07"}, 3, 9, 1, Epochs);
    const TTrainingOutcome outcome = runner.exec(network, recorded.hooks(), ReportMs);

    QCOMPARE(outcome.epochs, Epochs);
    QCOMPARE(recorded.lines.size(), 1 + Epochs + 1);
    QCOMPARE(recorded.lines.at(Epochs),
             QString(" new min sqaure error, epoch %1, error 0.000005").arg(Epochs));
    QVERIFY2(recorded.largestBatch <= 1000, qPrintable(QString::number(recorded.largestBatch)));
}

// Lines are given less often than the progress, but while the run goes on, not only at its end: the
// worker is held in epoch 2 until the caller has epoch 1's line.
void TestTrainingRunner::linesComeWhileTheRunGoesOn()
{
    TWatchedNetwork network;
    network.errors = {0.6f, 0.6f};
    network.holdAtStep = 3;
    TRecordedRun recorded;
    bool seenWhileHeld = false;
    recorded.stopWhen = [&] {
        if (network.atGate && !seenWhileHeld && recorded.lines.size() == 2) {
            seenWhileHeld = true;
            network.gate.release();
        }
        return false;
    };
    TTrainingRunner runner(History, 3, 9, 1, 3);
    const TTrainingOutcome outcome = runner.exec(network, recorded.hooks(), ReportMs);

    QVERIFY(seenWhileHeld);
    QVERIFY(!network.gateTimedOut);
    QCOMPARE(outcome.epochs, 3);
    QCOMPARE(recorded.lines.last(), QString("training ended, closing mean square error 0.333333"));
}

void TestTrainingRunner::errorsOfTheRunAreRaisedAfterTheLinesBeforeThem_data()
{
    QTest::addColumn<bool>("failBuild");
    QTest::addColumn<int>("failAtStep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("the build fails: no line")
        << true << 0 << "Unable to create the neural network" << QStringList{};
    QTest::newRow("a step of epoch 2 fails: the lines of epoch 1 come first")
        << false << 3 << "step 3 failed"
        << QStringList{"network training started", " new min sqaure error, epoch 1, error 0.333333"};
}

void TestTrainingRunner::errorsOfTheRunAreRaisedAfterTheLinesBeforeThem()
{
    QFETCH(bool, failBuild);
    QFETCH(int, failAtStep);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);

    TWatchedNetwork network;
    network.failBuild = failBuild;
    network.failAtStep = failAtStep;
    TRecordedRun recorded;
    TTrainingRunner runner(History, 3, 9, 1, 10);
    QString raised;
    try {
        runner.exec(network, recorded.hooks(), ReportMs);
    } catch (const TamraError& error) {
        raised = error.text();
    }
    QCOMPARE(raised, text);
    QCOMPARE(recorded.lines, lines);
    QCOMPARE(network.runs, 0);
}

void TestTrainingRunner::aHookThatThrowsStopsTheRunAndIsRaised()
{
    TWatchedNetwork network;
    TTrainingHooks hooks{[](int) {}, [](const QStringList&) { throw TamraError(QStringLiteral("no room")); },
                         [] { return false; }};
    TTrainingRunner runner(History, 3, 9, 1, 100000000);
    QString raised;
    try {
        runner.exec(network, hooks, ReportMs);
    } catch (const TamraError& error) {
        raised = error.text();
    }
    QCOMPARE(raised, QString("no room"));
    QCOMPARE(network.runs, 0);
}

// Last: quitting leaves the application's "quit now" state behind, which only a started and ended
// application loop clears.
void TestTrainingRunner::quittingTheApplicationStopsTheRun()
{
    TWatchedNetwork network;
    network.holdAtStep = 1;
    TRecordedRun recorded;
    QTimer::singleShot(0, this, [&] {
        QCoreApplication::exit(0);
        network.gate.release();
    });
    TTrainingRunner runner(History, 3, 9, 1, 100000000);
    const TTrainingOutcome outcome = runner.exec(network, recorded.hooks(), ReportMs);

    QVERIFY(!network.gateTimedOut);
    QVERIFY(outcome.stopped);
    QVERIFY(outcome.epochs < 100000000);
    QCOMPARE(network.runs, 0);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

QTEST_GUILESS_MAIN(TestTrainingRunner)
#include "tst_trainingrunner.moc"
