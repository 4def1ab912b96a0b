#include "networksettingsdialog.h"

#include "combaccessible.h"

#include "core/numberformat.h"
#include "platform/prompter.h"
#include "widgets/uistyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStringList>

namespace {

const QStringList TrainingAlgorithmNames{"FANN_TRAIN_INCREMENTAL", "FANN_TRAIN_BATCH", "FANN_TRAIN_RPROP",
                                         "FANN_TRAIN_QUICKPROP"};

// What each choice does, in plain words; the captions stay the library's names. The training run
// trains draw by draw, which the library does incrementally whatever is chosen, so the choice is only
// stored.
const QStringList TrainingAlgorithmTips{
    "changes the weights after every draw: what the training run always does, whatever is chosen here",
    "no effect: batch training would change the weights once per pass over all draws, but the training "
    "run always changes them after every draw; the choice is only stored",
    "no effect: RPROP would adapt each weight's step once per pass over all draws, but the training run "
    "always changes the weights after every draw; the choice is only stored",
    "no effect: quickprop would take larger steps once per pass over all draws, but the training run "
    "always changes the weights after every draw; the choice is only stored"};

const QStringList ActivationFunctionTips{
    "a straight line without bounds",
    "a step from 0 to 1; training cannot work with it",
    "a step from -1 to 1; training cannot work with it",
    "a smooth S-curve from 0 to 1; the usual choice",
    "the S-curve from 0 to 1 in straight pieces; faster, a little coarser",
    "a smooth S-curve from -1 to 1",
    "the S-curve from -1 to 1 in straight pieces; faster, a little coarser",
    "a bell: 1 at the middle, falling to 0 on both sides",
    "a bell: 1 at the middle, falling to -1 on both sides",
    "the bell in straight pieces; the library does not compute it and always gives 0",
    "an S-curve from 0 to 1 that is quick to compute",
    "an S-curve from -1 to 1 that is quick to compute",
    "a straight line held between 0 and 1",
    "a straight line held between -1 and 1",
    "a sine wave between -1 and 1",
    "a cosine wave between -1 and 1",
    "a sine wave between 0 and 1",
    "a cosine wave between 0 and 1"};

// A track bar's position stands for a hundredth.
constexpr double PositionScale = 0.01;

QString PositionText(int position)
{
    return FormatGeneral(static_cast<long double>(position) * PositionScale);
}

QLabel* MakeLabel(const QString& text, int left, int top, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QSlider* MakeTrackBar(const QRect& geometry, QWidget* parent, const char* name)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, 100);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(10);
    slider->setGeometry(geometry);
    // Screen readers hear the value shown beside it (0.7), not the position (70).
    slider->setProperty(SliderScaleProperty, PositionScale);
    return slider;
}

QComboBox* MakeDropDown(const QStringList& items, const QStringList& tips, const QString& listName,
                        const QRect& geometry, QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFont(TamraStyle::PixelFont("Verdana", 9));
    combo->addItems(items);
    for (int i = 0; i < items.size(); ++i) {
        combo->setItemData(i, tips.value(i), Qt::ToolTipRole);
        combo->setItemData(i, tips.value(i), Qt::AccessibleDescriptionRole);
    }
    // The closed list explains its current choice.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                     [combo, tips](int index) { combo->setToolTip(tips.value(index)); });
    combo->setToolTip(tips.value(combo->currentIndex()));
    combo->view()->setAccessibleName(listName);
    combo->setMaxVisibleItems(items.size());
    combo->setGeometry(geometry);
    return combo;
}

} // namespace

TNetworkSettingsDialog::TNetworkSettingsDialog(int defaultHidden, QWidget* parent)
    : QDialog(parent), m_defaultHidden(defaultHidden)
{
    setObjectName("dlgNeuralNet");
    setWindowTitle("Neural Net Settings");
    setFont(TamraStyle::PixelFont("Verdana", 11));
    TamraStyle::SetMoneyGreenBackground(this);
    setFixedSize(416, 458);

    m_header = new TGradientHeader("           Neural Network Settings",
                                   TamraStyle::PixelFont("Tahoma", 16, true), this);
    m_header->setObjectName("JvGradientHeaderPanel1");
    m_header->setGeometry(8, 8, 401, 41);

    m_epochCountLabel = MakeLabel("Epoch count:", 16, 72, this, "Label2");
    m_epochCount = new QSpinBox(this);
    m_epochCount->setObjectName("edEpochCount");
    m_epochCount->setRange(EpochCountRange.low, EpochCountRange.high);
    m_epochCount->setToolTip("More epoch, more time is needed to calculate weights");
    m_epochCount->setGeometry(190, 64, 121, 21);

    m_hiddenNeuronsLabel = MakeLabel("Hidden layer neurons:", 16, 104, this, "Label5");
    m_hiddenNeurons = new QSpinBox(this);
    m_hiddenNeurons->setObjectName("edHidden");
    m_hiddenNeurons->setRange(MiddleLayersRange.low, MiddleLayersRange.high);
    m_hiddenNeurons->setToolTip("If zero, no hidden layer will be used");
    m_hiddenNeurons->setGeometry(190, 96, 123, 21);

    m_connectionRateLabel = MakeLabel("Connection rate:", 16, 148, this, "Label1");
    m_connectionRate = MakeTrackBar(QRect(156, 136, 189, 41), this, "tbAlpha");
    m_connectionRateValue = MakeLabel("0", 360, 148, this, "lbAlpha");
    m_connectionRateValue->setFont(TamraStyle::PixelFont("Tahoma", 11));
    m_connectionRateValue->adjustSize();

    m_momentumLabel = new QLabel("Learning momentum:", this);
    m_momentumLabel->setObjectName("Label3");
    m_momentumLabel->setWordWrap(true);
    m_momentumLabel->setGeometry(16, 198, 70, m_momentumLabel->heightForWidth(70));
    m_momentum = MakeTrackBar(QRect(156, 192, 189, 41), this, "tbMomentum");
    m_momentumValue = MakeLabel("0", 360, 198, this, "lbMomentum");

    m_learningRateLabel = MakeLabel("Learning rate", 16, 257, this, "Label4");
    m_learningRate = MakeTrackBar(QRect(156, 240, 189, 41), this, "tbTeachRate");
    m_learningRateValue = MakeLabel("0", 360, 249, this, "lbTeachRate");

    m_trainAlgorithmLabel = MakeLabel("Train algorithm", 16, 296, this, "RzLabel3");
    m_trainAlgorithmLabel->setToolTip("Has no effect: the training run always changes the weights after "
                                      "every draw, whatever is chosen; the choice is only stored");
    m_trainAlgorithm = MakeDropDown(TrainingAlgorithmNames, TrainingAlgorithmTips, "Training algorithms",
                                    QRect(120, 292, 273, 20), this, "cbTrainAlgorithm");

    m_activationGroup = new QGroupBox("Activation function", this);
    m_activationGroup->setObjectName("RzGroupBox1");
    m_activationGroup->setGeometry(8, 328, 393, 81);
    m_hiddenActivationLabel = MakeLabel("Hidden", 16, 32, m_activationGroup, "RzLabel1");
    m_hiddenActivation =
        MakeDropDown(ActivationFunctionNames(), ActivationFunctionTips, "Hidden activation functions",
                     QRect(64, 28, 321, 20), m_activationGroup, "cbAFHidden");
    m_outputActivationLabel = MakeLabel("Output", 16, 56, m_activationGroup, "RzLabel2");
    m_outputActivation =
        MakeDropDown(ActivationFunctionNames(), ActivationFunctionTips, "Output activation functions",
                     QRect(64, 52, 321, 20), m_activationGroup, "cbAFOutput");

    m_defaultsButton = TamraStyle::MakeDialogButton("RzButton3", "Set default", QRect(8, 424, 75, 25), this);
    m_cancelButton = TamraStyle::MakeDialogButton("RzButton2", "Cancel", QRect(240, 424, 75, 25), this);
    m_okButton = TamraStyle::MakeDialogButton("RzButton1", "OK", QRect(328, 424, 75, 25), this);
    TamraStyle::MakeDefaultButton(m_okButton, {m_defaultsButton, m_cancelButton});

    // The labels name their controls to assistive technology.
    m_epochCountLabel->setBuddy(m_epochCount);
    m_hiddenNeuronsLabel->setBuddy(m_hiddenNeurons);
    m_connectionRateLabel->setBuddy(m_connectionRate);
    m_momentumLabel->setBuddy(m_momentum);
    m_learningRateLabel->setBuddy(m_learningRate);
    m_trainAlgorithmLabel->setBuddy(m_trainAlgorithm);
    m_hiddenActivationLabel->setBuddy(m_hiddenActivation);
    m_outputActivationLabel->setBuddy(m_outputActivation);

    setTabOrder(m_epochCount, m_hiddenNeurons);
    setTabOrder(m_hiddenNeurons, m_connectionRate);
    setTabOrder(m_connectionRate, m_momentum);
    setTabOrder(m_momentum, m_learningRate);
    setTabOrder(m_learningRate, m_trainAlgorithm);
    setTabOrder(m_trainAlgorithm, m_hiddenActivation);
    setTabOrder(m_hiddenActivation, m_outputActivation);
    setTabOrder(m_outputActivation, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_defaultsButton);

    connect(m_connectionRate, &QSlider::valueChanged, this, &TNetworkSettingsDialog::showConnectionRate);
    connect(m_momentum, &QSlider::valueChanged, this, &TNetworkSettingsDialog::showMomentum);
    connect(m_learningRate, &QSlider::valueChanged, this, &TNetworkSettingsDialog::showLearningRate);
    connect(m_defaultsButton, &QPushButton::clicked, this, &TNetworkSettingsDialog::restoreDefaults);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TNetworkSettingsDialog::setSettings(const TNetworkSettings& settings)
{
    m_shown = settings;
    m_connectionRate->setValue(RatePosition(settings.Alpha));
    m_momentum->setValue(RatePosition(settings.Momentum));
    m_learningRate->setValue(RatePosition(settings.TeachRate));
    m_hiddenActivation->setCurrentIndex(ActivationFunctionOf(settings.ActivationFunctionHidden));
    m_outputActivation->setCurrentIndex(ActivationFunctionOf(settings.ActivationFunctionOutput));
    m_trainAlgorithm->setCurrentIndex(TrainingAlgorithmOf(settings.TrainingAlgorithm));
    m_epochCount->setValue(settings.EpochCount);
    m_hiddenNeurons->setValue(settings.MiddleLayers);
}

TNetworkSettings TNetworkSettingsDialog::settings() const
{
    TNetworkSettings result = m_shown;
    result.Alpha = PositionRate(m_connectionRate->value());
    result.Momentum = PositionRate(m_momentum->value());
    result.TeachRate = PositionRate(m_learningRate->value());
    result.ActivationFunctionHidden = ActivationFunctionOf(m_hiddenActivation->currentIndex());
    result.ActivationFunctionOutput = ActivationFunctionOf(m_outputActivation->currentIndex());
    result.TrainingAlgorithm = TrainingAlgorithmOf(m_trainAlgorithm->currentIndex());
    result.EpochCount = m_epochCount->value();
    result.MiddleLayers = m_hiddenNeurons->value();
    return result;
}

void TNetworkSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

void TNetworkSettingsDialog::showConnectionRate()
{
    m_connectionRateValue->setText(PositionText(m_connectionRate->value()));
    m_connectionRateValue->adjustSize();
}

void TNetworkSettingsDialog::showMomentum()
{
    m_momentumValue->setText(PositionText(m_momentum->value()));
    m_momentumValue->adjustSize();
}

void TNetworkSettingsDialog::showLearningRate()
{
    m_learningRateValue->setText(PositionText(m_learningRate->value()));
    m_learningRateValue->adjustSize();
}

void TNetworkSettingsDialog::restoreDefaults()
{
    if (!TPrompter::instance().confirmOkCancel(this, "Set default values for all parameteres?"))
        return;
    const TNetworkSettings defaults;
    m_connectionRate->setValue(RatePosition(defaults.Alpha));
    m_momentum->setValue(RatePosition(defaults.Momentum));
    m_learningRate->setValue(RatePosition(defaults.TeachRate));
    m_hiddenNeurons->setValue(m_defaultHidden);
    m_epochCount->setValue(defaults.EpochCount);
    m_trainAlgorithm->setCurrentIndex(defaults.TrainingAlgorithm);
    m_hiddenActivation->setCurrentIndex(defaults.ActivationFunctionHidden);
    m_outputActivation->setCurrentIndex(defaults.ActivationFunctionOutput);
    TPrompter::instance().beepInfo();
}
