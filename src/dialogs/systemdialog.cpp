#include "systemdialog.h"

#include "core/conversions.h"
#include "widgets/uistyle.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// Wide enough for anything a user types into a two-digit field, small enough never to overflow.
constexpr int TypedLimit = 999999999;

QLabel* MakeLabel(const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

TSpinEdit* MakeSpin(const QString& objectName, int minimum, int maximum, int value, const QRect& geometry,
                    QWidget* parent)
{
    auto* spin = new TSpinEdit(minimum, maximum, parent);
    spin->setObjectName(objectName);
    spin->setGeometry(geometry);
    // A stored value outside the range shows as the nearest bound, as leaving the field would make it.
    spin->setValue(std::clamp(value, minimum, maximum));
    return spin;
}

} // namespace

TSpinEdit::TSpinEdit(int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent), m_minimum(minimum), m_maximum(maximum)
{
    setLocale(QLocale::c());
    // The base keeps its own value inside its range; a wide one lets an out-of-range number stand
    // while the user types.
    QSpinBox::setRange(-TypedLimit, TypedLimit);
    QSpinBox::setValue(minimum);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TSpinEdit::editChanged);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { setAccessibleDescription({}); });
}

int TSpinEdit::value() const
{
    return TryStrToInt(text()).value_or(m_minimum);
}

int TSpinEdit::clampedValue() const
{
    return std::clamp(value(), m_minimum, m_maximum);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Read before the base reformats the text: it would turn a non-number into the previous value.
    const int typed = value();
    const int settled = clampedValue();
    QSpinBox::focusOutEvent(event);
    setValue(settled);
    // A screen reader says why the number changed; the next edit makes it quiet again.
    if (typed != settled)
        setAccessibleDescription(QStringLiteral("%1 is outside %2 to %3; %4 was taken")
                                     .arg(typed)
                                     .arg(m_minimum)
                                     .arg(m_maximum)
                                     .arg(settled));
}

void TSpinEdit::stepBy(int steps)
{
    setValue(std::clamp(value() + steps, m_minimum, m_maximum));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    if (isReadOnly() || !isEnabled())
        return StepNone;
    StepEnabled enabled = StepNone;
    const int current = value();
    if (current < m_maximum)
        enabled |= StepUpEnabled;
    if (current > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

TSystemDialog::TSystemDialog(const TSystemDefinition& initial, bool editing, QWidget* parent)
    : QDialog(parent), m_editing(editing)
{
    setWindowTitle(QStringLiteral("Tamra system definition"));
    setFont(TamraStyle::PointFont(QStringLiteral("Verdana"), 8));
    TamraStyle::SetMoneyGreenBackground(this);
    setFixedSize(318, 391);

    auto* header = new TGradientHeader(QStringLiteral("           Tamra System Definition"),
                                       TamraStyle::PointFont(QStringLiteral("Tahoma"), 12, true), this);
    header->setObjectName(QStringLiteral("JvGradientHeaderPanel2"));
    header->setGeometry(6, 6, 305, 41);

    QLabel* nameLabel = MakeLabel(QStringLiteral("System name:"), {16, 60, 281, 16}, this);
    m_name = new QLineEdit(initial.name, this);
    nameLabel->setBuddy(m_name);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setGeometry(16, 78, 281, 22);
    m_name->installEventFilter(this);
    m_storedName = MakeLabel(QString(), {16, 101, 281, 17}, this);
    m_storedName->setObjectName(QStringLiteral("storedName"));
    m_storedName->setVisible(!editing);

    QLabel* label = MakeLabel(QStringLiteral("Drawing"), {16, 120, 54, 22}, this);
    m_guess = MakeSpin(QStringLiteral("guess"), GuessRange.low, GuessRange.high, initial.guess,
                       {72, 120, 49, 22}, this);
    label->setBuddy(m_guess);
    label = MakeLabel(QStringLiteral("from the pool of"), {130, 120, 116, 22}, this);
    m_pool = MakeSpin(QStringLiteral("pool"), PoolRange.low, PoolRange.high, initial.pool, {248, 120, 49, 22},
                      this);
    label->setBuddy(m_pool);

    label = MakeLabel(QStringLiteral("Wins start from:"), {16, 158, 200, 22}, this);
    m_winsFrom = MakeSpin(QStringLiteral("pay"), OrUpRange.low, OrUpRange.high, initial.orUp,
                          {248, 158, 49, 22}, this);
    label->setBuddy(m_winsFrom);

    label = MakeLabel(QStringLiteral("Table columns count:"), {16, 196, 200, 22}, this);
    m_tableCols = MakeSpin(QStringLiteral("cols"), TableColsRange.low, TableColsRange.high, initial.tableCols,
                           {248, 196, 49, 22}, this);
    label->setBuddy(m_tableCols);

    m_newRoundGroup = new QGroupBox(QStringLiteral("On new round add"), this);
    m_newRoundGroup->setGeometry(16, 236, 281, 84);
    m_mostProbable = new QCheckBox(QStringLiteral("Most probable numbers"), m_newRoundGroup);
    m_mostProbable->setObjectName(QStringLiteral("most"));
    m_mostProbable->setGeometry(12, 26, 260, 20);
    m_mostProbable->setChecked(initial.mostProbable);
    m_lastProbable = new QCheckBox(QStringLiteral("Last round same probable numbers"), m_newRoundGroup);
    m_lastProbable->setObjectName(QStringLiteral("last"));
    m_lastProbable->setGeometry(12, 54, 260, 20);
    m_lastProbable->setChecked(initial.lastProbable);

    m_okAction = new QAction(QStringLiteral("OK"), this);
    m_okAction->setObjectName(QStringLiteral("OK"));
    // No button reacts to Enter here; Ctrl+Return accepts from any field.
    m_okAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    addAction(m_okAction);
    m_okButton =
        TamraStyle::MakeDialogButton(QStringLiteral("btnOK"), m_okAction->text(), {222, 350, 75, 25}, this);
    m_cancelButton = TamraStyle::MakeDialogButton(QStringLiteral("btnCancel"), QStringLiteral("Cancel"),
                                                  {138, 350, 75, 25}, this);

    // Left to right, as the buttons stand.
    setTabOrder(m_lastProbable, m_cancelButton);
    setTabOrder(m_cancelButton, m_okButton);

    TamraStyle::BindButtonToAction(m_okButton, m_okAction);
    connect(m_okAction, &QAction::triggered, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    connect(m_name, &QLineEdit::textChanged, this, &TSystemDialog::updateOkAction);
    connect(m_name, &QLineEdit::textChanged, this, [this] { showStoredName(); });
    for (TSpinEdit* spin : {m_guess, m_pool, m_winsFrom, m_tableCols})
        connect(spin, &TSpinEdit::editChanged, this, &TSystemDialog::updateOkAction);

    if (editing) {
        m_name->setEnabled(false);
        m_guess->setEnabled(false);
        m_pool->setEnabled(false);
    }
    updateOkAction();
    showStoredName();
}

TSystemDefinition TSystemDialog::definition() const
{
    // The clamped values: leaving a field settles it, and OK may be reached without that.
    TSystemDefinition result;
    result.name = m_name->text();
    result.guess = m_guess->clampedValue();
    result.pool = m_pool->clampedValue();
    result.orUp = m_winsFrom->clampedValue();
    result.tableCols = m_tableCols->clampedValue();
    result.mostProbable = m_mostProbable->isChecked();
    result.lastProbable = m_lastProbable->isChecked();
    return result;
}

void TSystemDialog::setExistingSystems(const QStringList& systems)
{
    m_existingSystems = systems;
    updateOkAction();
    showStoredName();
}

QString TSystemDialog::nameRefusal() const
{
    return m_editing ? QString() : NewSystemNameRefusal(m_name->text(), m_existingSystems);
}

void TSystemDialog::showStoredName(const QString& leftOut)
{
    const QFontMetrics metrics = m_storedName->fontMetrics();
    QString note = nameRefusal();
    if (note.isEmpty()) {
        const QString stored =
            metrics.elidedText(StoredSystemName(m_name->text()), Qt::ElideMiddle, m_storedName->width() / 2);
        if (!leftOut.isEmpty() && !stored.isEmpty())
            note = QStringLiteral("\"%1\" is left out: stored as \"%2\"").arg(leftOut, stored);
        else if (!leftOut.isEmpty())
            note = QStringLiteral("\"%1\" is left out").arg(leftOut);
        else if (!stored.isEmpty())
            note = QStringLiteral("Stored as \"%1\"").arg(stored);
    }
    m_storedName->setText(metrics.elidedText(note, Qt::ElideRight, m_storedName->width()));
}

void TSystemDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TamraStyle::CentreOnScreen(this);
}

void TSystemDialog::updateOkAction()
{
    // The values as typed: a field settles only when it is left.
    m_okAction->setEnabled(IsPlayableDefinition({.name = m_name->text(),
                                                 .guess = m_guess->value(),
                                                 .pool = m_pool->value(),
                                                 .orUp = m_winsFrom->value()}) &&
                           nameRefusal().isEmpty());
}

bool TSystemDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::KeyPress &&
        nameKeyPress(static_cast<QKeyEvent*>(event))) {
        showStoredName(static_cast<QKeyEvent*>(event)->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TSystemDialog::nameKeyPress(const QKeyEvent* event) const
{
    const QString typed = event->text();
    return typed.size() == 1 && IsRefusedNameCharacter(typed.at(0));
}
