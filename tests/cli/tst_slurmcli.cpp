#include "cli/clirun.h"
#include "common/files.h"
#include "common/testsystems.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QStringList SlurmFolders{"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"};

QString Program(const QString& name)
{
    return QStandardPaths::findExecutable(name, SlurmFolders);
}

// A one-node Slurm cluster of its own in a temporary folder: its own munge key and socket, its own
// ports, state and logs. The daemons are stopped by their pid files when it goes.
class TOneNodeCluster
{
public:
    // Empty when it runs, else why it cannot here.
    QString start()
    {
        for (const char* name : {"munged", "slurmctld", "slurmd", "sbatch", "sinfo"})
            if (Program(QString::fromLatin1(name)).isEmpty())
                return QStringLiteral("%1 is not installed (Debian packages slurm-wlm and munge)").arg(name);
        if (geteuid() != 0)
            return QStringLiteral("slurmd must run as root to start jobs, and the tests do not");
        if (!m_folder.isValid())
            return QStringLiteral("no temporary folder");
        const QString root = m_folder.path();
        for (const char* sub : {"munge", "state", "spool"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path("munge"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile key(path("munge/munge.key"));
        if (!key.open(QIODevice::WriteOnly))
            return QStringLiteral("the munge key cannot be written");
        for (int i = 0; i < 128; ++i)
            key.putChar(char(QRandomGenerator::system()->bounded(256)));
        key.close();
        QFile::setPermissions(key.fileName(), QFile::ReadOwner);

        if (!run(Program("munged"), {"--force", "--key-file=" + path("munge/munge.key"),
                                     "--socket=" + socket(), "--pid-file=" + path("munge/munged.pid"),
                                     "--log-file=" + path("munge.log"), "--seed-file=" + path("munge/seed")}))
            return QStringLiteral("munged did not start: %1")
                .arg(QString::fromUtf8(ReadBytes(path("munge.log"))));
        m_pidFiles.append(path("munge/munged.pid"));

        // Ports of this process's own, so that runs side by side do not meet.
        const int port = 20000 + int(getpid() % 10000) * 2;
        const QString host = QSysInfo::machineHostName().section(u'.', 0, 0);
        WriteBytes(
            path("slurm.conf"),
            QStringLiteral(
                "ClusterName=tamratest\nSlurmctldHost=%1\nSlurmctldPort=%2\nSlurmdPort=%3\n"
                "SlurmUser=root\nSlurmdUser=root\nAuthType=auth/munge\nAuthInfo=socket=%4\n"
                "CredType=cred/munge\nStateSaveLocation=%5/state\nSlurmdSpoolDir=%5/spool\n"
                "SlurmctldPidFile=%5/slurmctld.pid\nSlurmdPidFile=%5/slurmd.pid\n"
                "SlurmctldLogFile=%5/slurmctld.log\nSlurmdLogFile=%5/slurmd.log\n"
                "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\nSwitchType=switch/none\n"
                "MpiDefault=none\nSchedulerType=sched/builtin\nSelectType=select/cons_tres\n"
                "SelectTypeParameters=CR_Core\nReturnToService=2\n"
                "JobAcctGatherType=jobacct_gather/none\nAccountingStorageType=accounting_storage/none\n"
                "NodeName=%1 CPUs=4 State=UNKNOWN\n"
                "PartitionName=test Nodes=%1 Default=YES MaxTime=INFINITE State=UP\n")
                .arg(host)
                .arg(port)
                .arg(port + 1)
                .arg(socket(), root)
                .toUtf8());
        if (!run(Program("slurmctld"), {}))
            return QStringLiteral("slurmctld did not start: %1").arg(log("slurmctld.log"));
        m_pidFiles.append(path("slurmctld.pid"));
        if (!run(Program("slurmd"), {}))
            return QStringLiteral("slurmd did not start: %1").arg(log("slurmd.log"));
        m_pidFiles.append(path("slurmd.pid"));
        for (int wait = 0; wait < 60; ++wait) {
            QProcess sinfo;
            sinfo.setProcessEnvironment(environment());
            sinfo.start(Program("sinfo"), {"-h", "-o", "%t"});
            sinfo.waitForFinished(10000);
            if (sinfo.readAllStandardOutput().trimmed() == "idle")
                return {};
            QTest::qWait(500);
        }
        return QStringLiteral("the node never came up: %1").arg(log("slurmd.log"));
    }

    ~TOneNodeCluster()
    {
        for (auto file = m_pidFiles.crbegin(); file != m_pidFiles.crend(); ++file)
            if (const qint64 pid = ReadBytes(*file).trimmed().toLongLong(); pid > 0)
                kill(pid_t(pid), SIGTERM);
        QTest::qWait(1000); // let them leave before their folder goes
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SLURM_CONF", path("slurm.conf"));
        return env;
    }
    QString path(const QString& name) const { return m_folder.filePath(name); }

private:
    QString socket() const { return path("munge/socket"); }
    QString log(const QString& name) const { return QString::fromUtf8(ReadBytes(path(name)).right(2000)); }
    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QTemporaryDir m_folder;
    QStringList m_pidFiles;
};

} // namespace

class TestSlurmCli : public QObject
{
    Q_OBJECT

private slots:
    // A 2-setting sweep in 4 shards through a real Slurm: the job array, the merge that waits for it,
    // and a result byte for byte the local run's.
    void sweepOnOneNodeClusterEqualsLocalRun()
    {
        TOneNodeCluster cluster;
        if (const QString why = cluster.start(); !why.isEmpty())
            QSKIP(qPrintable(QStringLiteral("No Slurm cluster can start here: ") + why));

        QTemporaryDir data;
        QVERIFY(data.isValid());
        WriteBytes(data.filePath("tamra.conf"),
                   "[General]\r\nSystem=Lotto\r\n" +
                       SystemConfig("Lotto",
                                    "Guess=6\r\nPool=49\r\nOrUp=3\r\nEpochCount=4\r\nMiddleLayers=3\r\n",
                                    GeneratedDraws(14, 5)));
        const QStringList sweep{
            "sweep",    "Lotto", "--data",    data.path(), "--grid",    "MiddleLayers=1,4",
            "--rounds", "6",     "--holdout", "2",         "--tickets", "3"};
        const QString jobs = data.filePath("jobs");
        const TCliRun written = RunCli(sweep + QStringList{"--slurm", jobs, "--tasks", "4", "--jobs", "1"});
        QVERIFY2(written.exitCode == 0, written.err.constData());

        QProcess submit;
        submit.setProcessEnvironment(cluster.environment());
        submit.start("/bin/sh", {QDir(jobs).filePath("submit.sh")});
        QVERIFY(submit.waitForFinished(60000));
        QVERIFY2(submit.exitCode() == 0, submit.readAllStandardError().constData());

        const QString result = QDir(jobs).filePath("result.csv");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(result).size() > 0, 180000);
        QTest::qWait(500); // the merge job writes the CSV last; let it close it
        const TCliRun json = RunCli(sweep + QStringList{"--json"});
        const TCliRun table = RunCli(sweep);
        QCOMPARE(ReadBytes(QDir(jobs).filePath("result.json")), json.out);
        QCOMPARE(ReadBytes(QDir(jobs).filePath("result.txt")), table.out);
        for (int k = 1; k <= 4; ++k)
            QVERIFY(QFileInfo::exists(QDir(jobs).filePath(QStringLiteral("part-%1.json").arg(k))));
    }
};

QTEST_GUILESS_MAIN(TestSlurmCli)
#include "tst_slurmcli.moc"
