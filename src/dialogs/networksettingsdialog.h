#pragma once

#include "core/networksettings.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class TGradientHeader;

class TNetworkSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // defaultHidden: the hidden layer size that "Set default" restores, (Guess + 1 + Pool) div 2.
    explicit TNetworkSettingsDialog(int defaultHidden, QWidget* parent = nullptr);

    // The settings to show; those the dialog has no control for come back from settings() as given.
    void setSettings(const TNetworkSettings& settings);
    TNetworkSettings settings() const;

    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // "Set default".
    QPushButton* defaultsButton() const { return m_defaultsButton; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showConnectionRate();
    void showMomentum();
    void showLearningRate();
    void restoreDefaults();

    int m_defaultHidden;
    TNetworkSettings m_shown;

    TGradientHeader* m_header;
    QLabel* m_epochCountLabel;
    QSpinBox* m_epochCount;
    QLabel* m_hiddenNeuronsLabel;
    QSpinBox* m_hiddenNeurons;
    QLabel* m_connectionRateLabel;
    QSlider* m_connectionRate;
    QLabel* m_connectionRateValue;
    QLabel* m_momentumLabel;
    QSlider* m_momentum;
    QLabel* m_momentumValue;
    QLabel* m_learningRateLabel;
    QSlider* m_learningRate;
    QLabel* m_learningRateValue;
    QLabel* m_trainAlgorithmLabel;
    QComboBox* m_trainAlgorithm;
    QGroupBox* m_activationGroup;
    QLabel* m_hiddenActivationLabel;
    QComboBox* m_hiddenActivation;
    QLabel* m_outputActivationLabel;
    QComboBox* m_outputActivation;
    QPushButton* m_defaultsButton;
    QPushButton* m_cancelButton;
    QPushButton* m_okButton;
};
