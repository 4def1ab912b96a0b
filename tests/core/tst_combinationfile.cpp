#include "core/combinationfile.h"
#include "core/tamraerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCombinationFile : public QObject
{
    Q_OBJECT

private slots:
    void parseLines_data();
    void parseLines();
    void filePath_data();
    void filePath();
    void writeEndsEveryEntryWithCrLf();
    void missingFileReadsEmpty();
    void writeFailureNamesFileAndReason();
    void nameFitsWhenItsFileCanBeWritten_data();
    void nameFitsWhenItsFileCanBeWritten();
};

void TestCombinationFile::parseLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty file") << QByteArray() << QStringList();
    QTest::newRow("CR LF, final break adds nothing")
        << QByteArray("01,02\r\n03,04\r\n") << QStringList{"01,02", "03,04"};
    QTest::newRow("no final break") << QByteArray("01,02\r\n03,04") << QStringList{"01,02", "03,04"};
    QTest::newRow("lone LF and lone CR") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("inner empty line is an entry")
        << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("blanks kept") << QByteArray(" 01,02 \n") << QStringList{" 01,02 "};
    QTest::newRow("UTF-8 text") << QByteArray("\xc3\x84\n") << QStringList{"\u00c4"};
}

void TestCombinationFile::parseLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QCOMPARE(ParseCombinationLines(bytes), entries);
}

void TestCombinationFile::filePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("normal name") << "Lotto 6-49"
                                 << "/data/Tamra/Lotto 6-49.comb";
    QTest::newRow("non-ASCII letter") << "\u00c4"
                                      << "/data/Tamra/\u00c4.comb";
    QTest::newRow("leading dot kept") << ".hidden"
                                      << "/data/Tamra/.hidden.comb";
    QTest::newRow("parent step") << "../x"
                                 << "/data/Tamra/..%2Fx.comb";
    QTest::newRow("slash") << "a/b"
                           << "/data/Tamra/a%2Fb.comb";
    QTest::newRow("backslash") << "a\\b"
                               << "/data/Tamra/a%5Cb.comb";
    QTest::newRow("dot") << "."
                         << "/data/Tamra/%2E.comb";
    QTest::newRow("dot dot") << ".."
                             << "/data/Tamra/%2E%2E.comb";
    QTest::newRow("three dots kept") << "..."
                                     << "/data/Tamra/....comb";
    QTest::newRow("percent") << "x%y"
                             << "/data/Tamra/x%25y.comb";
    QTest::newRow("NUL") << QString(QChar(0)) + "x"
                         << "/data/Tamra/%00x.comb";
    QTest::newRow("control characters") << "a\tb\nc\x1f"
                                        << "/data/Tamra/a%09b%0Ac%1F.comb";
    QTest::newRow("outer blanks go, as the section's do") << " Lotto 6-49 "
                                                          << "/data/Tamra/Lotto 6-49.comb";
    QTest::newRow("dot dot within blanks") << " .. "
                                           << "/data/Tamra/%2E%2E.comb";
}

void TestCombinationFile::filePath()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(CombinationFilePath("/data/Tamra/", name), path);
}

void TestCombinationFile::writeEndsEveryEntryWithCrLf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Lotto.comb");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("a much longer previous list\r\n");
    old.close();

    const QStringList entries{"01,02,03,04,05,06", "", "07,08,09,10,11,\u00c4"};
    WriteCombinationFile(path, entries);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("01,02,03,04,05,06\r\n\r\n07,08,09,10,11,\xc3\x84\r\n"));
    QCOMPARE(ReadCombinationFile(path), entries);

    WriteCombinationFile(path, {});
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestCombinationFile::missingFileReadsEmpty()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(ReadCombinationFile(dir.filePath("absent.comb")), QStringList());
}

void TestCombinationFile::writeFailureNamesFileAndReason()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("absent/Lotto.comb");
    QString error;
    try {
        WriteCombinationFile(path, {"01,02"});
    } catch (const TamraError& e) {
        error = e.text();
    }
    const QString prefix = QString("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(error.startsWith(prefix), qPrintable(error));
    QVERIFY2(error.size() > prefix.size(), "the reason is missing");
    QVERIFY(!QFileInfo::exists(dir.filePath("absent")));
}

// The limit is the file system's, so the test writes the file: a name said to fit must save, and one said
// not to must be one that the file system refuses.
void TestCombinationFile::nameFitsWhenItsFileCanBeWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");
    // A save of a list over an older one writes it first under the name + "." + six characters.
    QTest::newRow("243 letters, .comb and the save's 7 make 255 bytes") << QString(243, 'a') << true;
    QTest::newRow("244 letters") << QString(244, 'a') << false;
    QTest::newRow("outer blanks do not count") << " " + QString(243, 'a') + " " << true;
    QTest::newRow("a two-byte letter counts twice") << QString(121, QChar(0xe4)) << true;
    QTest::newRow("one two-byte letter more") << QString(122, QChar(0xe4)) << false;
    QTest::newRow("an escaped slash counts thrice") << QString(81, '/') << true;
    QTest::newRow("one escaped slash more") << QString(82, '/') << false;
}

void TestCombinationFile::nameFitsWhenItsFileCanBeWritten()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(CombinationFileNameFits(name), fits);
    const QString path = CombinationFilePath(dir.path() + "/", name);
    // Saved twice: replacing a list goes through a second name beside it.
    QString failure;
    try {
        WriteCombinationFile(path, {"01,02,03,04,05,06"});
        WriteCombinationFile(path, {"07,08,09,10,11,12"});
    } catch (const TamraError& error) {
        failure = error.text();
    }
    QVERIFY2(failure.isEmpty() == fits, qPrintable(failure));
    if (fits)
        QCOMPARE(ReadCombinationFile(path), QStringList{"07,08,09,10,11,12"});
}

QTEST_GUILESS_MAIN(TestCombinationFile)
#include "tst_combinationfile.moc"
