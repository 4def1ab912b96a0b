#include "platform/singleinstance.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

namespace {

// With TAMRA_PROBE set this program is a stand-in for the real one: a window, the guard, and a line on
// standard output for everything the test needs to see. "quit" on standard input ends it.
int RunProbe(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("probe");
    TSingleInstanceGuard guard(QApplication::applicationFilePath());
    if (!guard.becomePrimary()) {
        std::fputs("secondary\n", stdout);
        std::fflush(stdout);
        return 0;
    }
    guard.setMainWindow(&window);
    window.showMinimized();
    QObject::connect(&guard, &TSingleInstanceGuard::commandLineReceived, &window,
                     [&window](const QStringList& arguments) {
                         const QString line = QStringLiteral("raised minimized=%1 args=%2\n")
                                                  .arg(window.isMinimized() ? 1 : 0)
                                                  .arg(arguments.mid(1).join(QLatin1Char('|')));
                         std::fputs(line.toUtf8().constData(), stdout);
                         std::fflush(stdout);
                     });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0 || QByteArray(buffer, int(got)).contains("quit")) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    // A probe that lost its test never lingers.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    std::fputs("primary\n", stdout);
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<QProcess>> m_probes;

    // A copy of this program at the given place under the test's own folder, so that every run of the
    // test has keys of its own.
    QString placeCopy(const QString& relativePath)
    {
        const QString path = m_folder.filePath(relativePath);
        if (QFileInfo::exists(path))
            return path;
        QDir().mkpath(QFileInfo(path).path());
        if (!QFile::copy(QCoreApplication::applicationFilePath(), path))
            return {};
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    QProcess* startProbe(const QString& program, const QStringList& arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TAMRA_PROBE", "1");
        if (!environment.contains("QT_QPA_PLATFORM"))
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(program, arguments);
        m_probes.push_back(std::move(process));
        return m_probes.back().get();
    }

    // Waits for a whole line of output that matches; returns it, or an empty text after the timeout.
    static QString waitForLine(QProcess* process, const QRegularExpression& pattern, int timeoutMs = 15000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray seen;
        for (;;) {
            while (process->canReadLine()) {
                const QString line = QString::fromUtf8(process->readLine()).trimmed();
                seen += line.toUtf8() + '\n';
                if (pattern.match(line).hasMatch())
                    return line;
            }
            if (deadline.hasExpired() || process->state() == QProcess::NotRunning) {
                seen += process->readAll();
                qWarning("probe output so far: %s; errors: %s", seen.constData(),
                         process->readAllStandardError().constData());
                return {};
            }
            process->waitForReadyRead(100);
        }
    }

    static void quitProbe(QProcess* process)
    {
        if (process->state() == QProcess::NotRunning)
            return;
        process->write("quit\n");
        process->closeWriteChannel();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

private slots:
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void cleanup()
    {
        for (auto& probe : m_probes)
            quitProbe(probe.get());
        m_probes.clear();
    }

    void keyFor_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("same path") << "/opt/tamra/tamra"
                                   << "/opt/tamra/tamra" << true;
        QTest::newRow("letter case does not count") << "/opt/Tamra/TAMRA"
                                                    << "/opt/tamra/tamra" << true;
        QTest::newRow("dot segments are resolved") << "/opt/x/../tamra/./tamra"
                                                   << "/opt/tamra/tamra" << true;
        QTest::newRow("another folder") << "/opt/tamra/tamra"
                                        << "/usr/lib/tamra/tamra" << false;
    }
    void keyFor()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        const QString key = TSingleInstanceGuard::KeyFor(first);
        QVERIFY2(QRegularExpression("^tamra-[0-9a-f]{40}$").match(key).hasMatch(), qPrintable(key));
        QCOMPARE(key == TSingleInstanceGuard::KeyFor(second), same);
    }

    void laterStartOfTheSameExecutable_data()
    {
        QTest::addColumn<QString>("firstPath");
        QTest::addColumn<QString>("secondPath");
        QTest::addColumn<bool>("secondIsPrimary");
        QTest::newRow("same file hands over") << "same/probe"
                                              << "same/probe" << false;
        QTest::newRow("copy in another folder runs on its own") << "one/probe"
                                                                << "two/probe" << true;
        QTest::newRow("path differing in letter case counts as the same") << "Mixed/probe"
                                                                          << "mixed/probe" << false;
    }
    void laterStartOfTheSameExecutable()
    {
        QFETCH(QString, firstPath);
        QFETCH(QString, secondPath);
        QFETCH(bool, secondIsPrimary);
        const QString firstProgram = placeCopy(firstPath);
        const QString secondProgram = placeCopy(secondPath);
        QVERIFY(!firstProgram.isEmpty() && !secondProgram.isEmpty());

        QProcess* first = startProbe(firstProgram);
        QCOMPARE(waitForLine(first, QRegularExpression("^(primary|secondary)$")), QString("primary"));

        QProcess* second = startProbe(secondProgram, {"--from", "second copy"});
        QCOMPARE(waitForLine(second, QRegularExpression("^(primary|secondary)$")),
                 QString(secondIsPrimary ? "primary" : "secondary"));
        if (secondIsPrimary) {
            QCOMPARE(second->state(), QProcess::Running);
            return;
        }
        // The later copy ends at once and cleanly; the first one came to the front, restored.
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(waitForLine(first, QRegularExpression("^raised ")),
                 QString("raised minimized=0 args=--from|second copy"));
        QCOMPARE(first->state(), QProcess::Running);
    }

    void guardOfAKilledCopyDoesNotBlock()
    {
        const QString program = placeCopy("killed/probe");
        QVERIFY(!program.isEmpty());
        QProcess* crashed = startProbe(program);
        QCOMPARE(waitForLine(crashed, QRegularExpression("^(primary|secondary)$")), QString("primary"));
        crashed->kill();
        QVERIFY(crashed->waitForFinished(10000));
        QCOMPARE(crashed->exitStatus(), QProcess::CrashExit);

        QProcess* next = startProbe(program);
        QCOMPARE(waitForLine(next, QRegularExpression("^(primary|secondary)$")), QString("primary"));
        // The new first copy took the name over and answers a later start.
        QProcess* later = startProbe(program);
        QCOMPARE(waitForLine(later, QRegularExpression("^(primary|secondary)$")), QString("secondary"));
        QVERIFY(!waitForLine(next, QRegularExpression("^raised ")).isEmpty());
    }

    void firstCopyEndingFreesTheName()
    {
        const QString program = placeCopy("ended/probe");
        QVERIFY(!program.isEmpty());
        QProcess* first = startProbe(program);
        QCOMPARE(waitForLine(first, QRegularExpression("^(primary|secondary)$")), QString("primary"));
        quitProbe(first);
        QCOMPARE(first->exitCode(), 0);
        QProcess* next = startProbe(program);
        QCOMPARE(waitForLine(next, QRegularExpression("^(primary|secondary)$")), QString("primary"));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("TAMRA_PROBE"))
        return RunProbe(argc, argv);
    QApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
