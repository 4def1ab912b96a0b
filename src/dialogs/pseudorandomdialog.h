#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

// Chooses how many pseudo-random combinations to add: one of three presets kept per system, or one.
class TPseudoRandomDialog : public QDialog
{
    Q_OBJECT
public:
    TPseudoRandomDialog(int preset1, int preset2, int preset3, QWidget* parent = nullptr);

    // The count of the button that closed the dialog with "OK"; 0 before.
    int chosenCount() const { return m_chosenCount; }
    // The value of ed1, ed2 or ed3 (index 1 to 3), edited or not.
    int preset(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static void ed1Change(QPushButton* button, const QSpinBox* edit);
    void choose(int count);
    void RzButton1Click();
    void RzButton3Click();

    int m_chosenCount = 0;

    QPushButton* btn1;
    QPushButton* btn2;
    QPushButton* btn3;
    QSpinBox* ed1;
    QSpinBox* ed2;
    QSpinBox* ed3;
    QPushButton* RzButton1;
    QPushButton* RzButton2;
    QPushButton* RzButton3;
};
