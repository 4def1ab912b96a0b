#include "platform/datafolder.h"
#include "platform/desktop.h"
#include "platform/prompter.h"
#include "platform/version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <optional>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// Stands in for the user's default program.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void returnGivesTheQuestionsDefaultAnswer_data()
    {
        QTest::addColumn<TAnswer>("defaultAnswer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes by default") << TAnswer::Yes << true;
        QTest::newRow("no by default") << TAnswer::No << false;
    }
    void returnGivesTheQuestionsDefaultAnswer()
    {
        QFETCH(TAnswer, defaultAnswer);
        QFETCH(bool, yes);
        // The real box, answered by the key a player presses without looking.
        bool pressed = false;
        QTimer press;
        connect(&press, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || pressed)
                return;
            pressed = true;
            QTest::keyClick(box, Qt::Key_Return);
        });
        press.start(20);
        QCOMPARE(TPrompter::instance().confirmYesNo(nullptr, "Enter again?!", defaultAnswer), yes);
        QVERIFY(pressed);
    }

    void formatVersion_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3.1.0.7 puts release and build in the brackets")
            << 3 << 1 << 0 << 7 << "Version 3.1 (Build 0.7)";
        QTest::newRow("no version information") << 0 << 0 << 0 << 0 << "Version 0.0 (Build 0.0)";
        QTest::newRow("largest 16-bit parts")
            << 65535 << 65535 << 65535 << 65535 << "Version 65535.65535 (Build 65535.65535)";
    }
    void formatVersion()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, release);
        QFETCH(int, build);
        QFETCH(QString, expected);
        TProgramVersion version;
        version.Major = quint16(major);
        version.Minor = quint16(minor);
        version.Release = quint16(release);
        version.Build = quint16(build);
        QCOMPARE(FormatVersion(version), expected);
    }

    void localHelpFollowsTheFolderBesideTheProgram()
    {
        const QString folder = QCoreApplication::applicationDirPath() + "/html";
        if (QFileInfo::exists(folder))
            QSKIP("something named html already stands beside the test program");
        const auto cleanUp = qScopeGuard([&] {
            QDir().rmdir(folder);
            QFile::remove(folder);
        });

        QCOMPARE(LocalHelpFolder(), folder);
        QCOMPARE(LocalHelpIndex(), folder + "/index.html");
        QVERIFY(!LocalHelpAvailable());

        QVERIFY(QDir().mkdir(folder));
        QVERIFY(LocalHelpAvailable());
        QVERIFY(QDir().rmdir(folder));
        QVERIFY(!LocalHelpAvailable());

        // A file of that name is no help folder.
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(!LocalHelpAvailable());
    }

    void openWithDefaultProgram_data()
    {
        QTest::addColumn<QString>("fileOrUrl");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("local file with a blank in its path")
            << "/opt/tamra help/html/index.html" << QUrl::fromLocalFile("/opt/tamra help/html/index.html");
        QTest::newRow("relative file taken from the working folder")
            << "html/index.html" << QUrl::fromLocalFile(QDir::current().absoluteFilePath("html/index.html"));
        QTest::newRow("online manual")
            << OnlineManualUrl() << QUrl("http://www.brevadi.com/manual/tamra/index.html");
        QTest::newRow("maker's site") << MakerSiteUrl() << QUrl("http://www.brevadi.com/");
    }
    void openWithDefaultProgram()
    {
        QFETCH(QString, fileOrUrl);
        QFETCH(QUrl, expected);
        TUrlCatcher catcher;
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        const auto cleanUp = qScopeGuard([] {
            QDesktopServices::unsetUrlHandler("file");
            QDesktopServices::unsetUrlHandler("http");
        });
        OpenWithDefaultProgram(fileOrUrl);
        QCOMPARE(catcher.opened, QList<QUrl>{expected});
    }

    void aLocalPageTellsWhetherTheDesktopOpenedIt_data()
    {
        QTest::addColumn<QString>("openerExitCode");
        QTest::addColumn<bool>("handler");
        QTest::addColumn<bool>("opened");
        QTest::newRow("opener shows the page") << "0" << false << true;
        QTest::newRow("opener finds no browser") << "3" << false << false;
        QTest::newRow("no opener, a program for files") << "" << true << true;
        QTest::newRow("no opener, nothing for files") << "" << false << false;
    }
    void aLocalPageTellsWhetherTheDesktopOpenedIt()
    {
        QFETCH(QString, openerExitCode);
        QFETCH(bool, handler);
        QFETCH(bool, opened);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString received = bin.filePath("received");
        if (!openerExitCode.isEmpty()) {
            QFile opener(bin.filePath("xdg-open"));
            QVERIFY(opener.open(QIODevice::WriteOnly));
            opener.write(
                QString("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(received, openerExitCode).toUtf8());
            opener.close();
            QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        TUrlCatcher catcher;
        if (handler)
            QDesktopServices::setUrlHandler("file", &catcher, "open");
        const auto restore = qScopeGuard([&] {
            qputenv("PATH", path);
            QDesktopServices::unsetUrlHandler("file");
        });

        QObject context;
        std::optional<bool> answer;
        OpenPage("/opt/tamra help/html/index.html", &context, [&](bool result) { answer = result; });
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, opened);
        if (!openerExitCode.isEmpty())
            QCOMPARE(QString::fromUtf8(ReadAll(received)), QString("/opt/tamra help/html/index.html\n"));
        if (handler)
            QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile("/opt/tamra help/html/index.html")});
    }

    void dataFolderIsCreatedWithItsParents()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString base = home.path() + "/not/yet/there";
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", base.toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv("XDG_DATA_HOME", saved);
            else
                qunsetenv("XDG_DATA_HOME");
        });

        const QString folder = DataFolder();
        QCOMPARE(folder, base + "/Tamra/");
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(ConfigurationFilePath(folder), base + "/Tamra/tamra.conf");
        // A second call finds the folder standing.
        QCOMPARE(DataFolder(), folder);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
