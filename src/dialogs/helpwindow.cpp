#include "helpwindow.h"

#include "widgets/uistyle.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

THelpWindow::THelpWindow(const QString& indexPath, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Tamra Combinations - Help"));
    resize(760, 600);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(windowTitle());
    m_browser->setOpenExternalLinks(true);
    m_browser->document()->setDocumentMargin(12);

    auto* bar = addToolBar(QStringLiteral("Help navigation"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    // The bar's own button for the commands that do not fit; a screen reader meets it even when hidden.
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More help commands"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* back = bar->addAction(QStringLiteral("Back"), m_browser, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setShortcut(QKeySequence::Back);
    QAction* forward = bar->addAction(QStringLiteral("Forward"), m_browser, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setShortcut(QKeySequence::Forward);
    QAction* contents = bar->addAction(QStringLiteral("Contents"), m_browser, &QTextBrowser::home);
    contents->setObjectName(QStringLiteral("HelpContents"));
    back->setEnabled(false);
    forward->setEnabled(false);
    // Tab reaches the bar's commands too, not only the links of the page.
    for (QAction* command : {back, forward, contents})
        bar->widgetForAction(command)->setFocusPolicy(Qt::TabFocus);
    auto* close = new QAction(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    close->setShortcut(Qt::Key_Escape);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The window's caption follows the page's title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Tamra Combinations - Help") : title);
        m_browser->setAccessibleName(windowTitle());
    });

    setCentralWidget(m_browser);

    m_browser->setSource(QUrl::fromLocalFile(indexPath));
}

void THelpWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Wholly on the screen the first time; later the user's place is kept.
    if (!m_placed) {
        m_placed = true;
        TamraStyle::CentreOnScreen(this);
    }
}

THelpWindow* THelpWindow::showFor(QWidget* owner, const QString& indexPath)
{
    auto* window = owner->findChild<THelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new THelpWindow(indexPath, owner);
        // Closing it ends it; the next request opens the help afresh.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
