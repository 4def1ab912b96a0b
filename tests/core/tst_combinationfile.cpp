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

QTEST_GUILESS_MAIN(TestCombinationFile)
#include "tst_combinationfile.moc"
