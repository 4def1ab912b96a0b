#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QToolButton;
class QVBoxLayout;

// The column of command groups along the left edge of the main window. Each group has a caption that
// closes and reopens it and one flat item per action; the items follow their actions' text, enabled
// state and hint.
class TGroupBar : public QWidget
{
    Q_OBJECT
public:
    explicit TGroupBar(QWidget* parent = nullptr);

    void addGroup(const QString& objectName, const QString& caption, const QList<QAction*>& actions);
    bool isGroupOpen(const QString& objectName) const;
    void setGroupOpen(const QString& objectName, bool open);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* groupBody(const QString& objectName) const;
    QToolButton* groupCaption(const QString& objectName) const;

    QWidget* m_content = nullptr;
    QVBoxLayout* m_groups = nullptr;
};
