#include "common/files.h"
#include "common/smalldisk.h"
#include "core/combinationfile.h"
#include "core/inifile.h"
#include "core/safefile.h"
#include "core/tamraerror.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Replaces the file with the bytes as one of the program's writers does; returns the error shown.
using Writer = std::function<QString(const QString& path, const QByteArray& bytes)>;

QString WithHelper(const QString& path, const QByteArray& bytes)
{
    return WriteFileAtomically(path, bytes).failure;
}

QString WithConfiguration(const QString& path, const QByteArray& bytes)
{
    try {
        TIniFile ini(path);
        ini.writeString("Lotto", "Draw", QString::fromLatin1(bytes));
        ini.flush();
    } catch (const TamraError& error) {
        return error.text();
    }
    return {};
}

QString WithCombinationList(const QString& path, const QByteArray& bytes)
{
    try {
        WriteCombinationFile(path, {QString::fromLatin1(bytes)});
    } catch (const TamraError& error) {
        return error.text();
    }
    return {};
}

Writer WriterNamed(const QString& name)
{
    if (name == "configuration")
        return WithConfiguration;
    if (name == "combination list")
        return WithCombinationList;
    return WithHelper;
}

} // namespace

// Replacing a file whole or not at all, through the helper and the two writers built on it.
class TestSafeFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheFileWhole();
    void aFolderThatCannotHoldTheFileIsReported();
    void whatStandsAtAPath_data();
    void whatStandsAtAPath();
    void aFullDiskKeepsTheOldFileAndSaysSo_data();
    void aFullDiskKeepsTheOldFileAndSaysSo();
    void aPipeIsWrittenThroughNotReplaced();
};

void TestSafeFile::replacesTheFileWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("file");
    WriteBytes(path, QByteArray(5000, 'o'));
    QVERIFY(WriteFileAtomically(path, "new").ok());
    QCOMPARE(ReadBytes(path), QByteArray("new"));
    QVERIFY(WriteFileAtomically(path, {}).ok());
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"file"});
}

void TestSafeFile::aFolderThatCannotHoldTheFileIsReported()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TFileWriteResult missing = WriteFileAtomically(dir.filePath("absent/file"), "x");
    QVERIFY(!missing.ok());
    QVERIFY(!missing.failure.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath("absent")));
    // A folder in the file's place cannot be replaced, even by root.
    QVERIFY(QDir().mkpath(dir.filePath("folder")));
    QVERIFY(!WriteFileAtomically(dir.filePath("folder"), "x").ok());
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
}

void TestSafeFile::whatStandsAtAPath_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("kind");
    QTest::newRow("nothing") << "nothing" << int(TPathKind::Missing);
    QTest::newRow("regular file") << "file" << int(TPathKind::RegularFile);
    QTest::newRow("link to a regular file") << "link" << int(TPathKind::Other);
    QTest::newRow("link to nothing") << "dangling link" << int(TPathKind::Other);
    QTest::newRow("folder") << "folder" << int(TPathKind::Other);
    // Looked at without opening it: opening would wait for a writer.
    QTest::newRow("pipe without a writer") << "pipe" << int(TPathKind::Other);
    QTest::newRow("device") << "/dev/null" << int(TPathKind::Other);
}

void TestSafeFile::whatStandsAtAPath()
{
    QFETCH(QString, entry);
    QFETCH(int, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("file");
    WriteBytes(file, "x");
    QString path = dir.filePath("entry");
    if (entry == "file")
        path = file;
    else if (entry == "link")
        QVERIFY(QFile::link(file, path));
    else if (entry == "dangling link")
        QVERIFY(QFile::link(dir.filePath("gone"), path));
    else if (entry == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (entry == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (entry.startsWith('/'))
        path = entry;
    QCOMPARE(int(PathKind(path)), kind);
}

void TestSafeFile::aFullDiskKeepsTheOldFileAndSaysSo_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("newSize");
    // Sizes around the write buffer: a small write fails only when it is flushed, a large one at once.
    for (const char* writer : {"helper", "configuration", "combination list"}) {
        QTest::addRow("%s, a few bytes", writer) << writer << 40;
        QTest::addRow("%s, 7.5 KB", writer) << writer << 7500;
        QTest::addRow("%s, 2.5 MB", writer) << writer << 2500000;
    }
}

void TestSafeFile::aFullDiskKeepsTheOldFileAndSaysSo()
{
    QFETCH(QString, writer);
    QFETCH(int, newSize);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("disk");
    MOUNT_SMALL_DISK_OR_SKIP(disk, folder, 64);
    const QString path = folder + "/tamra.conf";
    const QByteArray old = "[Lotto]\r\nDraw=" + QByteArray(7000, '1') + "\r\n";
    WriteBytes(path, old);
    QVERIFY(disk.fill());

    const QString error = WriterNamed(writer)(path, QByteArray(newSize, '2'));

    QCOMPARE(ReadBytes(path), old);
    // The temporary file is gone too, so the disk is as full as it was and no litter is left.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"filler", "tamra.conf"}));
    if (writer == "configuration") {
        QCOMPARE(error, "Unable to write to " + path);
    } else if (writer == "combination list") {
        const QString prefix = QString("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path));
        QVERIFY2(error.startsWith(prefix) && error.size() > prefix.size(), qPrintable(error));
    } else {
        QVERIFY2(!error.isEmpty(), "the full disk went unreported");
    }
}

// "--output /dev/stdout" or a named pipe: a file that is no regular file cannot be replaced; it is
// written to, and stays what it was.
void TestSafeFile::aPipeIsWrittenThroughNotReplaced()
{
#ifdef Q_OS_UNIX
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QProcess reader;
    reader.start("cat", {pipe});
    QVERIFY(reader.waitForStarted());
    const QString failure = WriteFileAtomically(pipe, "1;2;3\n").failure;
    const bool stillAPipe = !QFileInfo(pipe).isFile();
    if (!stillAPipe)
        reader.kill(); // nobody writes to the pipe any more
    QVERIFY(reader.waitForFinished(30000));
    QVERIFY(stillAPipe);
    QCOMPARE(failure, QString());
    QCOMPARE(reader.readAllStandardOutput(), QByteArray("1;2;3\n"));
#else
    QSKIP("named pipes are a Unix thing");
#endif
}

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safefile.moc"
