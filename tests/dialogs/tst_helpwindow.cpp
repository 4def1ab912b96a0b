#include "common/files.h"
#include "dialogs/helpwindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Stands in for the user's default program.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

struct TLink
{
    QString href;
    QString text;
};

// Every link of the shown page, with the text it is written on.
QList<TLink> LinksOf(const QTextDocument& document)
{
    QList<TLink> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); !format.anchorHref().isEmpty())
                links.append({format.anchorHref(), it.fragment().text()});
    return links;
}

QSet<QString> AnchorNamesOf(const QTextDocument& document)
{
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            for (const QString& name : it.fragment().charFormat().anchorNames())
                names.insert(name);
    return names;
}

// Clicks the middle of the first link written on this text, as the user would.
bool ClickLink(QTextBrowser& browser, const QString& text)
{
    const QTextCursor found = browser.document()->find(text);
    if (found.isNull())
        return false;
    QTextCursor middle(browser.document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    browser.ensureCursorVisible();
    browser.setTextCursor(middle);
    browser.ensureCursorVisible();
    const QPoint at = browser.cursorRect(middle).center();
    QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace

// The help shown inside the program when the desktop cannot show it.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void linksLeadFromPageToPageAndBack()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        WriteBytes(folder.filePath("index.html"),
                   "<html><head><title>Manual</title></head><body><h1>Contents</h1>"
                   "<p><a href=\"rounds.html#closing\">Closing a round</a></p>"
                   "<p><a href=\"http://www.brevadi.com/\">The maker</a></p></body></html>");
        WriteBytes(folder.filePath("rounds.html"),
                   "<html><head><title>Rounds</title></head><body><h1>Rounds</h1>" +
                       QByteArray(200, '\n').replace("\n", "<p>filler</p>") +
                       "<h2 id=\"closing\">Closing</h2><p><a href=\"index.html\">Back to the contents</a></p>"
                       "</body></html>");
        TUrlCatcher catcher;
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("http"); });

        THelpWindow window(folder.filePath("index.html"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTextBrowser& browser = *window.browser();
        QCOMPARE(window.windowTitle(), QString("Manual"));

        QVERIFY(ClickLink(browser, "Closing a round"));
        QTRY_COMPARE(browser.source().fileName(), QString("rounds.html"));
        QCOMPARE(browser.source().fragment(), QString("closing"));
        QCOMPARE(window.windowTitle(), QString("Rounds"));
        // The page is scrolled to the section the link names.
        QVERIFY(browser.verticalScrollBar()->value() > 0);

        QVERIFY(ClickLink(browser, "Back to the contents"));
        QTRY_COMPARE(browser.source().fileName(), QString("index.html"));
        QVERIFY(browser.isBackwardAvailable());

        // A web address goes to the default program; the window stays on its page.
        QVERIFY(ClickLink(browser, "The maker"));
        QTRY_COMPARE(catcher.opened, QList<QUrl>{QUrl("http://www.brevadi.com/")});
        QCOMPARE(browser.source().fileName(), QString("index.html"));
    }

    void everyLinkOfTheShippedHelpFindsItsPage()
    {
        const QDir help(QStringLiteral(TESTDATA_DIR "/../../html"));
        const QStringList pages = help.entryList({"*.html"}, QDir::Files);
        QVERIFY(pages.contains("index.html"));
        int local = 0;
        for (const QString& page : pages) {
            THelpWindow window(help.filePath(page));
            for (const TLink& link : LinksOf(*window.browser()->document())) {
                const QUrl target = window.browser()->source().resolved(QUrl(link.href));
                if (!target.isLocalFile())
                    continue;
                ++local;
                const QString where = page + ": " + link.href;
                QVERIFY2(QFileInfo(target.toLocalFile()).isFile(), qPrintable(where));
                if (target.hasFragment()) {
                    THelpWindow shown(target.toLocalFile());
                    QVERIFY2(AnchorNamesOf(*shown.browser()->document()).contains(target.fragment()),
                             qPrintable(where));
                }
            }
        }
        QVERIFY(local > 0);
    }

    void oneWindowPerOwner()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        WriteBytes(folder.filePath("index.html"), "<p>Help</p>");
        QWidget owner;
        THelpWindow* first = THelpWindow::showFor(&owner, folder.filePath("index.html"));
        QVERIFY(first->isVisible());
        QCOMPARE(THelpWindow::showFor(&owner, folder.filePath("index.html")), first);
        QCOMPARE(owner.findChildren<THelpWindow*>().size(), 1);
    }

    // From the keyboard: Tab goes through the page's links and on to the bar's commands, Return follows a
    // link, Esc closes the window; it opens wholly on the screen.
    void theKeyboardReachesLinksAndCommands()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        WriteBytes(folder.filePath("index.html"),
                   "<html><head><title>Manual</title></head><body><p><a href=\"two.html\">Two</a> and "
                   "<a href=\"three.html\">Three</a></p></body></html>");
        WriteBytes(folder.filePath("two.html"),
                   "<html><head><title>Second</title></head><body>2</body></html>");
        QWidget owner;
        owner.setGeometry(0, 0, 200, 100);
        THelpWindow* window = THelpWindow::showFor(&owner, folder.filePath("index.html"));
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));

        QTextBrowser* browser = window->browser();
        browser->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int press = 0; press < 6; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            visited << (focus == browser ? "link " + browser->textCursor().selectedText()
                        : focus          ? focus->objectName() + " " + focus->property("text").toString()
                                         : QString("nothing"));
        }
        QVERIFY2(visited.contains("link Two") && visited.contains("link Three"),
                 qPrintable(visited.join(", ")));
        const auto contents = std::find_if(visited.begin(), visited.end(),
                                           [](const QString& v) { return v.endsWith(" Contents"); });
        QVERIFY2(contents != visited.end(), qPrintable(visited.join(", ")));

        // Back to the first link; Return follows it, and the Back key comes back.
        browser->setFocus(Qt::TabFocusReason);
        browser->moveCursor(QTextCursor::Start);
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(browser->textCursor().selectedText(), QString("Two"));
        QTest::keyClick(browser, Qt::Key_Return);
        QCOMPARE(window->windowTitle(), QString("Second"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(window->windowTitle(), QString("Manual"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
