#include "cli/clicommand.h"
#include "cli/clirun.h"
#include "common/files.h"
#include "common/testsystems.h"
#include "core/systemstore.h"

#include <QDir>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The real tamra-cli import against the lock of its data folder and the files beside it: what it says
// when the lock is held, damaged or no file at all, what it takes over, and what it will not write.
class TestDataFolderLock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;

    QString dataFolder() const { return m_home->path() + "/Tamra/"; }
    QString configPath() const { return dataFolder() + "tamra.conf"; }
    QString lockPath() const { return dataFolder() + "tamra.lock"; }
    QString input() const { return m_home->path() + "/input.csv"; }

    // An import of two draws, as the user would run it.
    TCliRun runImport(const std::function<void(QProcess&)>& prepare = {}) const
    {
        WriteBytes(input(), "1;2;3;4;5;6\n7;8;9;10;11;12\n");
        QProcess process;
        if (prepare)
            prepare(process);
        process.start(TAMRA_CLI_PATH, {"import", "Lotto", input(), "--numbers", "1-6", "--order",
                                       "oldest-first", "--data", dataFolder()});
        TCliRun run;
        if (!process.waitForFinished(60000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }
    QStringList storedHistory() const
    {
        const auto system = ReadStoredSystem(dataFolder(), "Lotto");
        return system ? system->history : QStringList{"(no system)"};
    }
    static QByteArray LockOf(qint64 pid, const QString& host)
    {
        return QByteArray::number(pid) + "\ntamra\n" + host.toUtf8() + "\n";
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir().mkpath(dataFolder()));
        WriteBytes(configPath(),
                   SystemConfig("Lotto", "Guess=6\r\nPool=49\r\nOrUp=3\r\n", {"20,21,22,23,24,25"}));
    }
    void cleanup() { m_home.reset(); }

    void aLockFileThatNamesNoLiveHolderIsNotTakenOver_data()
    {
        QTest::addColumn<QString>("entry"); // what stands in the lock file's place
        QTest::addColumn<QString>("refusal");
        const QString damaged =
            "The lock file %1 is damaged: remove it, unless Tamra Combinations or tamra-cli is running";
        const QString notAFile = "The lock file %1 is not a regular file: remove it";
        QTest::newRow("empty file") << "empty" << damaged;
        QTest::newRow("garbage") << "garbage" << damaged;
        QTest::newRow("folder") << "folder" << notAFile;
        QTest::newRow("pipe") << "pipe" << notAFile;
        QTest::newRow("link to a lock elsewhere") << "link" << notAFile;
        QTest::newRow("link to nothing") << "dangling link" << notAFile;
        // A process of another machine sharing the folder cannot be seen from here.
        QTest::newRow("another machine's lock") << "remote"
                                                << "Tamra Combinations is running; close it first";
    }
    void aLockFileThatNamesNoLiveHolderIsNotTakenOver()
    {
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        const QString elsewhere = m_home->path() + "/elsewhere.lock";
        const QByteArray deadHolder = LockOf(999999, QSysInfo::machineHostName());
        if (entry == "empty")
            WriteBytes(lockPath(), "");
        else if (entry == "garbage")
            WriteBytes(lockPath(), "\x7f"
                                   "ELF\x02\x01\x01 not a lock\n");
        else if (entry == "folder")
            QVERIFY(QDir().mkdir(lockPath()));
        else if (entry == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(lockPath()).constData(), 0600), 0);
        else if (entry == "link" || entry == "dangling link") {
            if (entry == "link")
                WriteBytes(elsewhere, deadHolder);
            QVERIFY(QFile::link(elsewhere, lockPath()));
        } else if (entry == "remote")
            WriteBytes(lockPath(), LockOf(999999, "elsewhere.example"));
        const QByteArray before = ReadBytes(configPath());

        const TCliRun run = runImport();
        QCOMPARE(run.exitCode, int(CliRefused));
        QCOMPARE(QString::fromUtf8(run.err), QString(refusal).replace("%1", lockPath()) + "\n");
        QCOMPARE(ReadBytes(configPath()), before);
        QVERIFY(QFileInfo(lockPath()).exists() || QFileInfo(lockPath()).isSymLink());
        if (entry == "link")
            QCOMPARE(ReadBytes(elsewhere), deadHolder);
    }

    void theReadOnlyLockOfADeadHolderIsTakenOver()
    {
        WriteBytes(lockPath(), LockOf(999999, QSysInfo::machineHostName()));
        QVERIFY(QFile::setPermissions(lockPath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        std::function<void(QProcess&)> prepare;
        if (::geteuid() == 0) {
            // Root may write any file: the import runs as nobody, in a data folder of its own.
            QVERIFY(QFile::setPermissions(m_home->path(), QFile::permissions(m_home->path()) |
                                                              QFile::ExeOther | QFile::ReadOther));
            for (const QString& path : {dataFolder(), configPath()})
                QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
            prepare = [](QProcess& process) {
                process.setChildProcessModifier([] {
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                        ::_exit(99);
                });
            };
        }
        const TCliRun run = runImport(prepare);
        QVERIFY2(run.exitCode == int(CliDone), run.err.constData());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(storedHistory(),
                 (QStringList{"07,08,09,10,11,12", "01,02,03,04,05,06", "20,21,22,23,24,25"}));
        // Let go of at the end like any lock of its own.
        QVERIFY(!QFileInfo::exists(lockPath()));
    }

    void aSecondImportIsToldThatAnImportRuns()
    {
        THoldingImport first(dataFolder(), "Lotto", {"31,32,33,34,35,36"}, m_home->path() + "/first.csv");
        QVERIFY(first.holding());
        const TCliRun second = runImport();
        QCOMPARE(second.exitCode, int(CliRefused));
        QCOMPARE(second.err,
                 QByteArray("tamra-cli is writing to this data folder; try again when it has finished\n"));
        QCOMPARE(first.finish().exitCode, int(CliDone));
        QCOMPARE(storedHistory(), (QStringList{"31,32,33,34,35,36", "20,21,22,23,24,25"}));
    }

    void anImportDoesNotWriteThroughALinkedConfiguration()
    {
        const QString outside = m_home->path() + "/outside.conf";
        QVERIFY(QFile::rename(configPath(), outside));
        QVERIFY(QFile::link(outside, configPath()));
        const QByteArray before = ReadBytes(outside);

        const TCliRun run = runImport();
        QCOMPARE(run.exitCode, int(CliRefused));
        QCOMPARE(QString::fromUtf8(run.err),
                 QString("Unable to write to %1: tamra.conf is a symbolic link, and no file of the data "
                         "folder is written through one: put the file itself in its place\n")
                     .arg(configPath()));
        QCOMPARE(ReadBytes(outside), before);
        QVERIFY(QFileInfo(configPath()).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestDataFolderLock)
#include "tst_datafolderlock.moc"
