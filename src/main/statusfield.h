#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// A labelled field of the status bar: the label, then the value in a sunken area. Its width is a minimum
// that grows with the text, or fixed.
class TStatusField : public QWidget
{
    Q_OBJECT
public:
    TStatusField(const QString& objectName, const QString& label, int width, bool fixedWidth,
                 QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    // What the value means, one sentence: the tool tip and what a screen reader tells of the field.
    // Without one the field describes itself by its value.
    void setMeaning(const QString& sentence);
    QString caption() const;
    QString label() const;

private:
    QLabel* m_label = nullptr;
    QLabel* m_value = nullptr;
    QString m_meaning;
};
