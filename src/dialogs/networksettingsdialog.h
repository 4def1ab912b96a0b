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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void tbAlphaChange();
    void tbMomentumChange();
    void tbTeachRateChange();
    void RzButton3Click();

    int m_defaultHidden;
    TNetworkSettings m_shown;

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
