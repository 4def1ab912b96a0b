#pragma once

#include <QMainWindow>

class QTextBrowser;

// The local help inside the program, for a desktop without a program to show it: a window of its own
// (announced as one to a screen reader) that follows the links from page to page and hands web addresses to
// the default program. Tab goes through the links and the commands of its bar; Esc closes it.
class THelpWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit THelpWindow(const QString& indexPath, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return m_browser; }

    // The help window of this owner, opened at the index or, when one is open already, brought to the
    // front as it stands.
    static THelpWindow* showFor(QWidget* owner, const QString& indexPath);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTextBrowser* m_browser;
    bool m_placed = false;
};
