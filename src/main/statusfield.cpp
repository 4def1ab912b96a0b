#include "statusfield.h"

#include <QHBoxLayout>
#include <QLabel>

TStatusField::TStatusField(const QString& objectName, const QString& label, int width, bool fixedWidth,
                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAccessibleName(label);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);

    m_label = new QLabel(label, this);
    m_label->setObjectName(objectName + "Label");
    layout->addWidget(m_label);

    m_value = new QLabel(this);
    m_value->setObjectName(objectName + "Value");
    m_value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_value->setLineWidth(1);
    m_value->setIndent(3);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_label->setBuddy(m_value);
    layout->addWidget(m_value, 1);

    if (fixedWidth) {
        setFixedWidth(width);
    } else {
        setMinimumWidth(width);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
}

void TStatusField::setCaption(const QString& caption)
{
    m_value->setText(caption);
    if (m_meaning.isEmpty())
        setAccessibleDescription(caption);
    // The value label's size hint changed; let the status bar give the field room for it.
    updateGeometry();
}

void TStatusField::setMeaning(const QString& sentence)
{
    m_meaning = sentence;
    setToolTip(sentence);
    setAccessibleDescription(sentence.isEmpty() ? caption() : sentence);
}

QString TStatusField::caption() const
{
    return m_value->text();
}

QString TStatusField::label() const
{
    return m_label->text();
}
