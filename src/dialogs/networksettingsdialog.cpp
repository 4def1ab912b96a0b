#include "networksettingsdialog.h"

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

const QStringList ActivationFunctionNames{"FANN_LINEAR",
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

// What each choice does, in plain words; the captions stay the library's names.
const QStringList TrainingAlgorithmTips{
    "changes the weights after every draw; simple, uses the learning rate and momentum",
    "changes the weights once per pass over all draws; steady, but slow to learn",
    "adapts each weight's step; robust, the usual choice",
    "takes larger steps while the error keeps falling; fast, but can overshoot"};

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

QString PositionText(int position)
{
    return FormatGeneral(static_cast<long double>(position) * 0.01L);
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

    JvGradientHeaderPanel1 = new TGradientHeader("           Neural Network Settings",
                                                 TamraStyle::PixelFont("Tahoma", 16, true), this);
    JvGradientHeaderPanel1->setObjectName("JvGradientHeaderPanel1");
    JvGradientHeaderPanel1->setGeometry(8, 8, 401, 41);

    Label2 = MakeLabel("Epoch count:", 16, 72, this, "Label2");
    edEpochCount = new QSpinBox(this);
    edEpochCount->setObjectName("edEpochCount");
    // The setting is a signed 32-bit count, so the largest it can hold is the ceiling.
    edEpochCount->setRange(100, 2147483647);
    edEpochCount->setToolTip("More epoch, more time is needed to calculate weights");
    edEpochCount->setGeometry(190, 64, 121, 21);

    Label5 = MakeLabel("Hidden layer neurons:", 16, 104, this, "Label5");
    edHidden = new QSpinBox(this);
    edHidden->setObjectName("edHidden");
    edHidden->setRange(0, 100000);
    edHidden->setToolTip("If zero, no hidden layer will be used");
    edHidden->setGeometry(190, 96, 123, 21);

    Label1 = MakeLabel("Connection rate:", 16, 148, this, "Label1");
    tbAlpha = MakeTrackBar(QRect(156, 136, 189, 41), this, "tbAlpha");
    lbAlpha = MakeLabel("0", 360, 148, this, "lbAlpha");
    lbAlpha->setFont(TamraStyle::PixelFont("Tahoma", 11));
    lbAlpha->adjustSize();

    Label3 = new QLabel("Learning momentum:", this);
    Label3->setObjectName("Label3");
    Label3->setWordWrap(true);
    Label3->setGeometry(16, 198, 70, Label3->heightForWidth(70));
    tbMomentum = MakeTrackBar(QRect(156, 192, 189, 41), this, "tbMomentum");
    lbMomentum = MakeLabel("0", 360, 198, this, "lbMomentum");

    Label4 = MakeLabel("Learning rate", 16, 257, this, "Label4");
    tbTeachRate = MakeTrackBar(QRect(156, 240, 189, 41), this, "tbTeachRate");
    lbTeachRate = MakeLabel("0", 360, 249, this, "lbTeachRate");

    RzLabel3 = MakeLabel("Train algorithm", 16, 296, this, "RzLabel3");
    cbTrainAlgorithm = MakeDropDown(TrainingAlgorithmNames, TrainingAlgorithmTips, "Training algorithms",
                                    QRect(120, 292, 273, 20), this, "cbTrainAlgorithm");

    RzGroupBox1 = new QGroupBox("Activation function", this);
    RzGroupBox1->setObjectName("RzGroupBox1");
    RzGroupBox1->setGeometry(8, 328, 393, 81);
    RzLabel1 = MakeLabel("Hidden", 16, 32, RzGroupBox1, "RzLabel1");
    cbAFHidden = MakeDropDown(ActivationFunctionNames, ActivationFunctionTips, "Hidden activation functions",
                              QRect(64, 28, 321, 20), RzGroupBox1, "cbAFHidden");
    RzLabel2 = MakeLabel("Output", 16, 56, RzGroupBox1, "RzLabel2");
    cbAFOutput = MakeDropDown(ActivationFunctionNames, ActivationFunctionTips, "Output activation functions",
                              QRect(64, 52, 321, 20), RzGroupBox1, "cbAFOutput");

    RzButton3 = TamraStyle::MakeDialogButton("RzButton3", "Set default", QRect(8, 424, 75, 25), this);
    RzButton2 = TamraStyle::MakeDialogButton("RzButton2", "Cancel", QRect(240, 424, 75, 25), this);
    RzButton1 = TamraStyle::MakeDialogButton("RzButton1", "OK", QRect(328, 424, 75, 25), this);

    // The labels name their controls to assistive technology.
    Label2->setBuddy(edEpochCount);
    Label5->setBuddy(edHidden);
    Label1->setBuddy(tbAlpha);
    Label3->setBuddy(tbMomentum);
    Label4->setBuddy(tbTeachRate);
    RzLabel3->setBuddy(cbTrainAlgorithm);
    RzLabel1->setBuddy(cbAFHidden);
    RzLabel2->setBuddy(cbAFOutput);

    setTabOrder(edEpochCount, edHidden);
    setTabOrder(edHidden, tbAlpha);
    setTabOrder(tbAlpha, tbMomentum);
    setTabOrder(tbMomentum, tbTeachRate);
    setTabOrder(tbTeachRate, cbTrainAlgorithm);
    setTabOrder(cbTrainAlgorithm, cbAFHidden);
    setTabOrder(cbAFHidden, cbAFOutput);
    setTabOrder(cbAFOutput, RzButton1);
    setTabOrder(RzButton1, RzButton2);
    setTabOrder(RzButton2, RzButton3);

    connect(tbAlpha, &QSlider::valueChanged, this, &TNetworkSettingsDialog::tbAlphaChange);
    connect(tbMomentum, &QSlider::valueChanged, this, &TNetworkSettingsDialog::tbMomentumChange);
    connect(tbTeachRate, &QSlider::valueChanged, this, &TNetworkSettingsDialog::tbTeachRateChange);
    connect(RzButton3, &QPushButton::clicked, this, &TNetworkSettingsDialog::RzButton3Click);
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(RzButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TNetworkSettingsDialog::setSettings(const TNetworkSettings& settings)
{
    m_shown = settings;
    tbAlpha->setValue(RatePosition(settings.Alpha));
    tbMomentum->setValue(RatePosition(settings.Momentum));
    tbTeachRate->setValue(RatePosition(settings.TeachRate));
    cbAFHidden->setCurrentIndex(ActivationFunctionOf(settings.ActivationFunctionHidden));
    cbAFOutput->setCurrentIndex(ActivationFunctionOf(settings.ActivationFunctionOutput));
    cbTrainAlgorithm->setCurrentIndex(TrainingAlgorithmOf(settings.TrainingAlgorithm));
    edEpochCount->setValue(settings.EpochCount);
    edHidden->setValue(settings.MiddleLayers);
}

TNetworkSettings TNetworkSettingsDialog::settings() const
{
    TNetworkSettings result = m_shown;
    result.Alpha = PositionRate(tbAlpha->value());
    result.Momentum = PositionRate(tbMomentum->value());
    result.TeachRate = PositionRate(tbTeachRate->value());
    result.ActivationFunctionHidden = ActivationFunctionOf(cbAFHidden->currentIndex());
    result.ActivationFunctionOutput = ActivationFunctionOf(cbAFOutput->currentIndex());
    result.TrainingAlgorithm = TrainingAlgorithmOf(cbTrainAlgorithm->currentIndex());
    result.EpochCount = edEpochCount->value();
    result.MiddleLayers = edHidden->value();
    return result;
}

void TNetworkSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

void TNetworkSettingsDialog::tbAlphaChange()
{
    lbAlpha->setText(PositionText(tbAlpha->value()));
    lbAlpha->adjustSize();
}

void TNetworkSettingsDialog::tbMomentumChange()
{
    lbMomentum->setText(PositionText(tbMomentum->value()));
    lbMomentum->adjustSize();
}

void TNetworkSettingsDialog::tbTeachRateChange()
{
    lbTeachRate->setText(PositionText(tbTeachRate->value()));
    lbTeachRate->adjustSize();
}

void TNetworkSettingsDialog::RzButton3Click()
{
    if (!TPrompter::instance().confirmOkCancel(this, "Set default values for all parameteres?"))
        return;
    const TNetworkSettings defaults;
    tbAlpha->setValue(RatePosition(defaults.Alpha));
    tbMomentum->setValue(RatePosition(defaults.Momentum));
    tbTeachRate->setValue(RatePosition(defaults.TeachRate));
    edHidden->setValue(m_defaultHidden);
    edEpochCount->setValue(defaults.EpochCount);
    cbTrainAlgorithm->setCurrentIndex(defaults.TrainingAlgorithm);
    cbAFHidden->setCurrentIndex(defaults.ActivationFunctionHidden);
    cbAFOutput->setCurrentIndex(defaults.ActivationFunctionOutput);
    TPrompter::instance().beepInfo();
}
