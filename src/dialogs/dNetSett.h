#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class TGradientHeader;

// The network settings as the dialog shows and returns them; the activation functions and the
// training algorithm are the ordinals of the network component's enumerations.
struct TNeuralNetSettings
{
    float connectionRate = 1.0f;
    float momentum = 0.0f;
    float learningRate = 0.7f;
    int trainingAlgorithm = 2;
    int activationHidden = 3;
    int activationOutput = 3;
    qint32 epochCount = 10000;
    qint32 middleLayers = 1;

    bool operator==(const TNeuralNetSettings&) const = default;
};

class TdlgNeuralNet : public QDialog
{
    Q_OBJECT
public:
    // defaultHidden: the hidden layer size that "Set default" restores, (Guess + 1 + Pool) div 2.
    explicit TdlgNeuralNet(int defaultHidden, QWidget* parent = nullptr);

    void setSettings(const TNeuralNetSettings& settings);
    TNeuralNetSettings settings() const;

    // The track bar position that shows a rate: value x 100 rounded half to even, held within 0..100.
    static int RatePosition(float value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tbAlphaChange();
    void tbMomentumChange();
    void tbTeachRateChange();
    void RzButton3Click();

    int m_defaultHidden;

    TGradientHeader* JvGradientHeaderPanel1;
    QLabel* Label2;
    QSpinBox* edEpochCount;
    QLabel* Label5;
    QSpinBox* edHidden;
    QLabel* Label1;
    QSlider* tbAlpha;
    QLabel* lbAlpha;
    QLabel* Label3;
    QSlider* tbMomentum;
    QLabel* lbMomentum;
    QLabel* Label4;
    QSlider* tbTeachRate;
    QLabel* lbTeachRate;
    QLabel* RzLabel3;
    QComboBox* cbTrainAlgorithm;
    QGroupBox* RzGroupBox1;
    QLabel* RzLabel1;
    QComboBox* cbAFHidden;
    QLabel* RzLabel2;
    QComboBox* cbAFOutput;
    QPushButton* RzButton3;
    QPushButton* RzButton2;
    QPushButton* RzButton1;
};
