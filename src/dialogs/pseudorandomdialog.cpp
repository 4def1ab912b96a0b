#include "pseudorandomdialog.h"

#include "widgets/uistyle.h"

#include <QPushButton>
#include <QSpinBox>

#include <iterator>

namespace {

const int ButtonHeight = 25;

} // namespace

TPseudoRandomDialog::TPseudoRandomDialog(int preset1, int preset2, int preset3, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("dlgRandom");
    setWindowTitle(QStringLiteral("Pseudo-random combinations"));
    setFont(TamraStyle::PixelFont("Verdana", 11));
    TamraStyle::SetMoneyGreenBackground(this);
    setFixedSize(255, 282);

    QFont bigFont = TamraStyle::PixelFont("Arial Black", 19);
    // The family's own weight, so that a substitute family looks as heavy.
    bigFont.setWeight(QFont::Black);
    const int tops[] = {16, 104, 192};
    QPushButton** buttons[] = {&btn1, &btn2, &btn3};
    QSpinBox** edits[] = {&ed1, &ed2, &ed3};
    const int presets[] = {preset1, preset2, preset3};
    for (int i = 0; i < 3; ++i) {
        const QString tag = QString::number(i + 1);
        QPushButton* button = TamraStyle::MakeDialogButton("btn" + tag, QStringLiteral("Configure ..."),
                                                           QRect(16, tops[i], 121, 65), this);
        button->setFont(bigFont);
        *buttons[i] = button;

        auto* edit = new QSpinBox(this);
        edit->setObjectName("ed" + tag);
        edit->setAccessibleName("Preset " + tag);
        edit->setGeometry(16, tops[i] + 64, 121, 21);
        edit->setRange(0, 1000000);
        edit->setVisible(false);
        edit->setValue(presets[i]);
        *edits[i] = edit;
        // The button shows its preset's count, and choosing it adds that many.
        connect(edit, &QSpinBox::valueChanged, this, [button, edit] { ed1Change(button, edit); });
        // The value may equal the spin edit's start value, which emits no change.
        ed1Change(button, edit);
        connect(button, &QPushButton::clicked, this, [this, edit] { choose(edit->value()); });
    }

    RzButton1 = TamraStyle::MakeDialogButton("RzButton1", QStringLiteral("Configure ..."),
                                             QRect(152, 184, 97, ButtonHeight), this);
    connect(RzButton1, &QPushButton::clicked, this, &TPseudoRandomDialog::RzButton1Click);
    RzButton2 = TamraStyle::MakeDialogButton("RzButton2", QStringLiteral("Cancel"),
                                             QRect(152, 216, 97, ButtonHeight), this);
    connect(RzButton2, &QPushButton::clicked, this, &QDialog::reject);
    RzButton3 = TamraStyle::MakeDialogButton("RzButton3", QStringLiteral("OK (add 1)"),
                                             QRect(152, 248, 97, ButtonHeight), this);
    connect(RzButton3, &QPushButton::clicked, this, &TPseudoRandomDialog::RzButton3Click);

    // Top to bottom, each preset's edit right after its button, then the column on the right.
    QWidget* const tabOrder[] = {btn1, ed1, btn2, ed2, btn3, ed3, RzButton1, RzButton2, RzButton3};
    for (int i = 1; i < int(std::size(tabOrder)); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TPseudoRandomDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

int TPseudoRandomDialog::preset(int index) const
{
    switch (index) {
    case 1:
        return ed1->value();
    case 2:
        return ed2->value();
    case 3:
        return ed3->value();
    default:
        return 0;
    }
}

void TPseudoRandomDialog::ed1Change(QPushButton* button, const QSpinBox* edit)
{
    const int count = edit->value();
    button->setText(QString::number(count));
    // The caption is a bare number; this says what pressing it does.
    const QString what = count == 1 ? QStringLiteral("Add 1 pseudo-random combination")
                                    : QStringLiteral("Add %1 pseudo-random combinations").arg(count);
    button->setAccessibleDescription(what);
    button->setToolTip(what);
}

void TPseudoRandomDialog::choose(int count)
{
    m_chosenCount = count;
    accept();
}

void TPseudoRandomDialog::RzButton1Click()
{
    ed1->setVisible(true);
    ed2->setVisible(true);
    ed3->setVisible(true);
}

void TPseudoRandomDialog::RzButton3Click()
{
    choose(1);
}
