#include "common/scriptedprompter.h"
#include "common/taborder.h"
#include "dialogs/networksettingsdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

// The settings of a system that someone has tuned away from every default.
static TNetworkSettings TunedSettings()
{
    TNetworkSettings tuned;
    tuned.Alpha = 0.5f;
    tuned.Momentum = 0.25f;
    tuned.TeachRate = 0.3f;
    tuned.TrainingAlgorithm = taFANN_TRAIN_INCREMENTAL;
    tuned.ActivationFunctionHidden = afFANN_SIGMOID_SYMMETRIC;
    tuned.ActivationFunctionOutput = afFANN_COS;
    tuned.EpochCount = 500;
    tuned.MiddleLayers = 7;
    return tuned;
}

class TestNetworkSettingsDialog : public QObject
{
    Q_OBJECT

private:
    template <typename T> static T* control(const QDialog& dialog, const char* name)
    {
        T* widget = dialog.findChild<T*>(name);
        if (!widget)
            qFatal("control %s missing", name);
        return widget;
    }

private slots:
    void ratePositionAndLabel_data();
    void ratePositionAndLabel();
    void labelFollowsPosition_data();
    void labelFollowsPosition();
    void settingsRoundTrip();
    void invalidOrdinalsClamp_data();
    void invalidOrdinalsClamp();
    void setDefault_data();
    void setDefault();
    void buttonsCloseWithTheirResult();
    void tabOrder();
    void trainAlgorithmTipsSayItHasNoEffect_data();
    void trainAlgorithmTipsSayItHasNoEffect();
};

void TestNetworkSettingsDialog::ratePositionAndLabel_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("label");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");

    QTest::newRow("learning rate 0.7 as float opens at 70") << "tbTeachRate"
                                                            << "lbTeachRate" << 0.7f << 70 << "0.7";
    QTest::newRow("connection rate above 1 held at 100") << "tbAlpha"
                                                         << "lbAlpha" << 1.5f << 100 << "1";
    QTest::newRow("connection rate 1 at 100") << "tbAlpha"
                                              << "lbAlpha" << 1.0f << 100 << "1";
    QTest::newRow("a half goes down to the even 12") << "tbMomentum"
                                                     << "lbMomentum" << 0.125f << 12 << "0.12";
    QTest::newRow("a half goes up to the even 38") << "tbTeachRate"
                                                   << "lbTeachRate" << 0.375f << 38 << "0.38";
    QTest::newRow("negative momentum held at 0") << "tbMomentum"
                                                 << "lbMomentum" << -0.3f << 0 << "0";
    QTest::newRow("0.05 as float opens at 5") << "tbAlpha"
                                              << "lbAlpha" << 0.05f << 5 << "0.05";
}

// Every rate is set to the row's value, so each bar's scaling and its own label are checked.
void TestNetworkSettingsDialog::ratePositionAndLabel()
{
    QFETCH(QString, bar);
    QFETCH(QString, label);
    QFETCH(float, value);
    QFETCH(int, position);
    QFETCH(QString, text);

    TNetworkSettingsDialog dialog(23);
    TNetworkSettings settings;
    settings.Alpha = value;
    settings.Momentum = value;
    settings.TeachRate = value;
    dialog.setSettings(settings);

    QCOMPARE(control<QSlider>(dialog, bar.toLatin1())->value(), position);
    QCOMPARE(control<QLabel>(dialog, label.toLatin1())->text(), text);
}

void TestNetworkSettingsDialog::labelFollowsPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "0";
    QTest::newRow("5") << 5 << "0.05";
    QTest::newRow("70") << 70 << "0.7";
    QTest::newRow("100") << 100 << "1";
}

void TestNetworkSettingsDialog::labelFollowsPosition()
{
    QFETCH(int, position);
    QFETCH(QString, text);

    TNetworkSettingsDialog dialog(23);
    const std::pair<const char*, const char*> bars[] = {
        {"tbAlpha", "lbAlpha"}, {"tbMomentum", "lbMomentum"}, {"tbTeachRate", "lbTeachRate"}};
    for (const auto& [bar, label] : bars) {
        auto* slider = control<QSlider>(dialog, bar);
        // Pass through another position first so that every row is a change.
        slider->setValue(50);
        slider->setValue(position);
        QCOMPARE(control<QLabel>(dialog, label)->text(), text);
    }
}

void TestNetworkSettingsDialog::settingsRoundTrip()
{
    TNetworkSettingsDialog dialog(23);
    QCOMPARE(control<QLabel>(dialog, "lbAlpha")->text(), QString("0"));

    TNetworkSettings stored = TunedSettings();
    stored.TeachRate = 0.7f;
    stored.EpochCount = 2147483647;
    stored.MiddleLayers = 0;
    dialog.setSettings(stored);

    QCOMPARE(control<QSlider>(dialog, "tbAlpha")->value(), 50);
    QCOMPARE(control<QSlider>(dialog, "tbMomentum")->value(), 25);
    QCOMPARE(control<QComboBox>(dialog, "cbTrainAlgorithm")->currentText(),
             QString("FANN_TRAIN_INCREMENTAL"));
    QCOMPARE(control<QComboBox>(dialog, "cbAFHidden")->currentText(), QString("FANN_SIGMOID_SYMMETRIC"));
    QCOMPARE(control<QComboBox>(dialog, "cbAFOutput")->currentText(), QString("FANN_COS"));
    QCOMPARE(control<QSpinBox>(dialog, "edEpochCount")->value(), 2147483647);
    QCOMPARE(control<QSpinBox>(dialog, "edHidden")->value(), 0);

    const TNetworkSettings read = dialog.settings();
    QCOMPARE(read.TeachRate, 0.7f);
    QCOMPARE(read.Alpha, 0.5f);
    QCOMPARE(read.Momentum, 0.25f);
    QCOMPARE(int(read.TrainingAlgorithm), 0);
    QCOMPARE(int(read.ActivationFunctionHidden), 5);
    QCOMPARE(int(read.ActivationFunctionOutput), 17);
    QCOMPARE(read.EpochCount, 2147483647);
    QCOMPARE(read.MiddleLayers, 0);

    // A connection rate above 1 comes back as 1.
    stored.Alpha = 1.5f;
    dialog.setSettings(stored);
    QCOMPARE(dialog.settings().Alpha, 1.0f);
}

void TestNetworkSettingsDialog::invalidOrdinalsClamp_data()
{
    QTest::addColumn<int>("activation");
    QTest::addColumn<int>("training");
    QTest::addColumn<int>("activationIndex");
    QTest::addColumn<int>("trainingIndex");

    QTest::newRow("highest valid ordinals kept") << 17 << 3 << 17 << 3;
    QTest::newRow("lowest valid ordinals kept") << 0 << 0 << 0 << 0;
    QTest::newRow("one past the end") << 18 << 4 << 3 << 2;
    QTest::newRow("byte maximum") << 255 << 255 << 3 << 2;
    QTest::newRow("negative") << -1 << -1 << 3 << 2;
}

void TestNetworkSettingsDialog::invalidOrdinalsClamp()
{
    QFETCH(int, activation);
    QFETCH(int, training);
    QFETCH(int, activationIndex);
    QFETCH(int, trainingIndex);

    TNetworkSettingsDialog dialog(23);
    TNetworkSettings settings = TunedSettings();
    settings.ActivationFunctionHidden = TActivationFunction(activation);
    settings.ActivationFunctionOutput = TActivationFunction(activation);
    settings.TrainingAlgorithm = TTrainingAlgorithm(training);
    dialog.setSettings(settings);

    QCOMPARE(control<QComboBox>(dialog, "cbAFHidden")->currentIndex(), activationIndex);
    QCOMPARE(control<QComboBox>(dialog, "cbAFOutput")->currentIndex(), activationIndex);
    QCOMPARE(control<QComboBox>(dialog, "cbTrainAlgorithm")->currentIndex(), trainingIndex);
    const TNetworkSettings read = dialog.settings();
    QCOMPARE(int(read.ActivationFunctionHidden), activationIndex);
    QCOMPARE(int(read.TrainingAlgorithm), trainingIndex);
}

void TestNetworkSettingsDialog::setDefault_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("OK resets") << true;
    QTest::newRow("Cancel keeps") << false;
}

void TestNetworkSettingsDialog::setDefault()
{
    QFETCH(bool, answer);

    TScriptedPrompter prompter;
    prompter.answers = {answer};
    // A 6-of-45 system: (6 + 1 + 45) div 2 hidden neurons by default.
    TNetworkSettingsDialog dialog((6 + 1 + 45) / 2);
    const TNetworkSettings tuned = TunedSettings();
    dialog.setSettings(tuned);

    QTest::mouseClick(dialog.defaultsButton(), Qt::LeftButton);

    QCOMPARE(prompter.questions, QStringList{"Set default values for all parameteres?"});
    const TNetworkSettings read = dialog.settings();
    if (answer) {
        TNetworkSettings expected;
        expected.MiddleLayers = 26;
        QVERIFY(read == expected);
        QCOMPARE(control<QSlider>(dialog, "tbAlpha")->value(), 100);
        QCOMPARE(control<QSlider>(dialog, "tbTeachRate")->value(), 70);
        QCOMPARE(control<QLabel>(dialog, "lbAlpha")->text(), QString("1"));
        QCOMPARE(control<QLabel>(dialog, "lbMomentum")->text(), QString("0"));
        QCOMPARE(control<QLabel>(dialog, "lbTeachRate")->text(), QString("0.7"));
        QCOMPARE(prompter.infoBeeps, 1);
    } else {
        QVERIFY(read == tuned);
        QCOMPARE(control<QLabel>(dialog, "lbAlpha")->text(), QString("0.5"));
        QCOMPARE(prompter.infoBeeps, 0);
    }
    QCOMPARE(prompter.errorBeeps, 0);
}

void TestNetworkSettingsDialog::buttonsCloseWithTheirResult()
{
    using Button = QPushButton* (TNetworkSettingsDialog::*)() const;
    const std::pair<Button, int> buttons[] = {{&TNetworkSettingsDialog::okButton, QDialog::Accepted},
                                              {&TNetworkSettingsDialog::cancelButton, QDialog::Rejected}};
    for (const auto& [button, result] : buttons) {
        TNetworkSettingsDialog dialog(23);
        dialog.setResult(-1);
        dialog.show();
        QTest::mouseClick((dialog.*button)(), Qt::LeftButton);
        QCOMPARE(dialog.result(), result);
        QVERIFY(!dialog.isVisible());
    }
}

void TestNetworkSettingsDialog::tabOrder()
{
    TNetworkSettingsDialog dialog(23);
    dialog.show();
    // A display without a window manager activates nothing by itself.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    QList<QWidget*> expected;
    for (const char* name : {"edEpochCount", "edHidden", "tbAlpha", "tbMomentum", "tbTeachRate",
                             "cbTrainAlgorithm", "cbAFHidden", "cbAFOutput"})
        expected << control<QWidget>(dialog, name);
    expected << dialog.okButton() << dialog.cancelButton() << dialog.defaultsButton() << expected.first();
    QCOMPARE(VisitedByTab(expected), ObjectNames(expected));
}

void TestNetworkSettingsDialog::trainAlgorithmTipsSayItHasNoEffect_data()
{
    QTest::addColumn<int>("algorithm");
    QTest::addColumn<QString>("start");
    QTest::newRow("incremental is what the run does") << int(taFANN_TRAIN_INCREMENTAL)
                                                      << "changes the weights after every draw: what the "
                                                         "training run always does";
    QTest::newRow("batch has no effect") << int(taFANN_TRAIN_BATCH) << "no effect: ";
    QTest::newRow("RPROP has no effect") << int(taFANN_TRAIN_RPROP) << "no effect: ";
    QTest::newRow("quickprop has no effect") << int(taFANN_TRAIN_QUICKPROP) << "no effect: ";
}

// The run trains draw by draw whatever is chosen: no tip may promise an effect of the choice.
void TestNetworkSettingsDialog::trainAlgorithmTipsSayItHasNoEffect()
{
    QFETCH(int, algorithm);
    QFETCH(QString, start);
    TNetworkSettingsDialog dialog(23);
    TNetworkSettings settings;
    settings.TrainingAlgorithm = TrainingAlgorithmOf(algorithm);
    dialog.setSettings(settings);
    auto* list = control<QComboBox>(dialog, "cbTrainAlgorithm");
    const QString tip = list->itemData(algorithm, Qt::ToolTipRole).toString();
    QVERIFY2(tip.startsWith(start), qPrintable(tip));
    QCOMPARE(list->itemData(algorithm, Qt::AccessibleDescriptionRole).toString(), tip);
    QCOMPARE(list->toolTip(), tip);
    QVERIFY(control<QLabel>(dialog, "RzLabel3")->toolTip().startsWith("Has no effect: "));
}

QTEST_MAIN(TestNetworkSettingsDialog)
#include "tst_networksettingsdialog.moc"
