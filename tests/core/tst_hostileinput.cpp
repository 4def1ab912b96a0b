// Files that a crash, a bad disk or a careless editor can leave behind: the load must get through them
// whole, keep what is sound in them and stay quick on sizes far beyond a normal installation.
#include "common/files.h"
#include "core/combinationfile.h"
#include "core/inifile.h"
#include "core/systemsettings.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What the load of one system finds.
struct TLoadedSystem
{
    TSystemSettings settings;
    QStringList history;
    QList<double> probabilities;
};

// The load path of the main window, system by system, without the window.
void LoadAll(const QString& path, QStringList& systems, QList<TLoadedSystem>& loaded)
{
    const TIniFile ini(path);
    systems = ListSystems(ini.sections());
    for (const QString& name : std::as_const(systems)) {
        TLoadedSystem system;
        system.settings = ReadSystemSettings(ini, name);
        // A pool the program never writes would make the next read run for minutes.
        QVERIFY2(system.settings.Pool >= 1 && system.settings.Pool <= 99,
                 qPrintable(QString("system %1 loads with Pool %2").arg(name).arg(system.settings.Pool)));
        system.probabilities = ReadStoredProbabilities(ini, name, system.settings.Pool);
        system.history = ReadHistory(ini, name);
        loaded.append(system);
    }
}

QByteArray RandomBytes(quint32 seed, qsizetype size)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Random text made of what the format is built from, so that headers, keys and breaks turn up.
QByteArray RandomIniLikeBytes(quint32 seed, qsizetype size)
{
    static const QByteArray alphabet = "[[]]===\r\n\n\r;\"' \tab-Hist0123456789,.$xE\x1a\x00\xe9\xc3";
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = alphabet[random.bounded(int(alphabet.size()))];
    return bytes;
}

// A sound system after whatever comes before it: the garbage must not leak into it.
QByteArray GoodTail()
{
    return "\r\n[Good]\r\nGuess=6\r\nPool=45\r\np 1=0.5\r\np 45=1E-5\r\nhistory=2\r\n"
           "[Good-Hist]\r\n2=01,05,07,23,41,45\r\n1=02,04,06,08,10,12\r\n";
}

struct TCutLine
{
    QString section; // empty for a header line
    QString key;
    QString value;
    qsizetype begin = 0;  // offset of the line in the file
    qsizetype equals = 0; // offset of its "="
    qsizetype end = 0;    // offset of its CR
};

// A whole configuration as an older installation wrote it (CR LF, Windows-1252), line by line.
QList<TCutLine> OldInstallationLines(QByteArray& file)
{
    const QStringList text = {"[General]",
                              "System=Système Été",
                              "[Système Été]",
                              "Guess=6",
                              "Pool=45",
                              "OrUp=3",
                              "Table cols=5",
                              "Most probable goes=1",
                              "EpochCount=$2710",
                              "TeachRate=0.699999988079071",
                              "Random 1=2",
                              "Draw=03,11,12,25,30,38",
                              "LastProb=01,04,09,17,22,40",
                              "p 1=0.125",
                              "p 2=1.5E-7",
                              "p 45=0.5",
                              "history=3",
                              "[Système Été-Hist]",
                              "3=03,11,12,25,30,38",
                              "2=01,05,07,23,41,45",
                              "1=02,04,06,08,10,12",
                              "[Ancien]",
                              "Guess=7",
                              "Pool=39",
                              "history=1",
                              "[Ancien-Hist]",
                              "1=01,02,03,04,05,06,07"};
    QList<TCutLine> lines;
    QString section;
    file.clear();
    for (const QString& line : text) {
        TCutLine cut;
        cut.begin = file.size();
        if (line.startsWith(u'[')) {
            section = line.mid(1, line.size() - 2);
        } else {
            const qsizetype equals = line.indexOf(u'=');
            cut.section = section;
            cut.key = line.left(equals);
            cut.value = line.mid(equals + 1);
            cut.equals = cut.begin + equals;
        }
        file += line.toLatin1(); // the names hold only Latin-1 letters, which Windows-1252 keeps
        cut.end = file.size();
        file += "\r\n";
        lines.append(cut);
    }
    return lines;
}

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostileConfigurationLoads_data();
    void hostileConfigurationLoads();
    void truncatedConfigurationKeepsCompleteLines();
    void absurdSystemSizeIsNotTaken_data();
    void absurdSystemSizeIsNotTaken();
    void configurationWithByteOrderMarksSurvivesSaving_data();
    void configurationWithByteOrderMarksSurvivesSaving();
    void combinationFileWithByteOrderMarksSurvivesSaving();
    void combinationFileOfGarbageSurvivesSaving();
    void combinationFileOfMillionLines();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestHostileInput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("tamra.conf");
}

void TestHostileInput::hostileConfigurationLoads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("guess");
    QTest::addColumn<int>("pool");
    QTest::addColumn<QStringList>("history"); // newest and oldest draw, then the count
    QTest::addColumn<double>("lastProbability");
    QTest::addColumn<QString>("probeSection");
    QTest::addColumn<QString>("probeKey");
    QTest::addColumn<QString>("probeValue");

    const QStringList goodHistory = {"01,05,07,23,41,45", "02,04,06,08,10,12", "2"};
    QTest::newRow("random bytes before a sound system")
        << RandomBytes(20240611, 256 * 1024) + GoodTail() << "Good" << 6 << 45 << goodHistory << 1E-5
        << "Good-Hist"
        << "2"
        << "01,05,07,23,41,45";
    QTest::newRow("random headers, keys and breaks before a sound system")
        << RandomIniLikeBytes(7, 256 * 1024) + GoodTail() << "Good" << 6 << 45 << goodHistory << 1E-5
        << "Good-Hist"
        << "1"
        << "02,04,06,08,10,12";

    const QByteArray longValue(10 * 1024 * 1024, 'x');
    QTest::newRow("line of 10 MB") << "[Long]\r\nDraw=" + longValue + GoodTail() << "Good" << 6 << 45
                                   << goodHistory << 1E-5 << "Long"
                                   << "Draw" << QString::fromLatin1(longValue);
    QTest::newRow("line of 10 MB without a break")
        << GoodTail() + "[Long]\r\nDraw=" + longValue << "Good" << 6 << 45 << goodHistory << 1E-5 << "Long"
        << "Draw" << QString::fromLatin1(longValue);

    QByteArray manyKeys = "[Good]\r\nGuess=6\r\n";
    for (int key = 0; key < 100000; ++key)
        manyKeys += "key " + QByteArray::number(key) + "=" + QByteArray::number(key * 7) + "\r\n";
    manyKeys += "Pool=45\r\np 45=1E-5\r\nhistory=0\r\n";
    QTest::newRow("section of 100,000 keys")
        << manyKeys << "Good" << 6 << 45 << QStringList{"", "", "0"} << 1E-5 << "Good"
        << "KEY 99999"
        << "699993";

    QByteArray manyDraws = "[Good]\r\nGuess=6\r\nPool=45\r\np 45=1E-5\r\nhistory=100000\r\n[Good-Hist]\r\n";
    for (int draw = 100000; draw >= 1; --draw)
        manyDraws +=
            QByteArray::number(draw) + "=" + QByteArray::number(draw % 40 + 10) + ",44,45,46,47,48\r\n";
    QTest::newRow("history of 100,000 draws")
        << manyDraws << "Good" << 6 << 45 << QStringList{"10,44,45,46,47,48", "11,44,45,46,47,48", "100000"}
        << 1E-5 << "Good-Hist"
        << "50000"
        << "10,44,45,46,47,48";
}

void TestHostileInput::hostileConfigurationLoads()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, system);
    QFETCH(int, guess);
    QFETCH(int, pool);
    QFETCH(QStringList, history);
    QFETCH(double, lastProbability);
    QFETCH(QString, probeSection);
    QFETCH(QString, probeKey);
    QFETCH(QString, probeValue);

    WriteBytes(m_path, content);
    QStringList systems;
    QList<TLoadedSystem> loaded;
    LoadAll(m_path, systems, loaded);
    if (QTest::currentTestFailed())
        return;

    const qsizetype index = systems.indexOf(system);
    QVERIFY2(index >= 0, qPrintable(systems.mid(0, 20).join(" | ")));
    const TLoadedSystem& found = loaded[index];
    QCOMPARE(found.settings.Guess, guess);
    QCOMPARE(found.settings.Pool, pool);
    QCOMPARE(found.probabilities.size(), pool);
    QCOMPARE(found.probabilities.last(), lastProbability);
    QCOMPARE(found.history.size(), history[2].toInt());
    if (!found.history.isEmpty()) {
        QCOMPARE(found.history.first(), history[0]);
        QCOMPARE(found.history.last(), history[1]);
    }
    for (const TLoadedSystem& other : std::as_const(loaded))
        QCOMPARE(other.probabilities.size(), other.settings.Pool);

    const TIniFile ini(m_path);
    QCOMPARE(ini.readString(probeSection, probeKey, "missing"), probeValue);
}

// Every cut of the file: each line that lies whole before the cut reads as written, the line that
// is cut reads as far as it goes, nothing after it reads at all.
void TestHostileInput::truncatedConfigurationKeepsCompleteLines()
{
    QByteArray whole;
    const QList<TCutLine> lines = OldInstallationLines(whole);
    const QString missing = "\x01missing";
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        WriteBytes(m_path, whole.left(cut));
        const TIniFile ini(m_path);
        QStringList expectedSystems;
        for (const TCutLine& line : lines) {
            const QString where = QString("cut at %1 of %2, key %3 of %4")
                                      .arg(cut)
                                      .arg(whole.size())
                                      .arg(line.key, line.section);
            if (line.key.isEmpty()) {
                const QString header =
                    QString::fromLatin1(whole.mid(line.begin + 1, line.end - line.begin - 2));
                if (line.end <= cut && header != "General" && !header.contains("-Hist"))
                    expectedSystems.append(header);
                continue;
            }
            QString expected = missing;
            if (line.end <= cut)
                expected = line.value;
            else if (line.equals < cut)
                expected = line.value.left(cut - line.equals - 1).trimmed();
            QVERIFY2(ini.readString(line.section, line.key, missing) == expected, qPrintable(where));
        }

        QStringList systems;
        QList<TLoadedSystem> loaded;
        LoadAll(m_path, systems, loaded);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(systems == expectedSystems,
                 qPrintable(QString("cut at %1: %2").arg(cut).arg(systems.join(" | "))));
        for (const TLoadedSystem& system : std::as_const(loaded)) {
            QVERIFY2(system.probabilities.size() == system.settings.Pool, qPrintable(QString::number(cut)));
            QVERIFY2(system.history.size() == qMax(0, ini.readInteger(system.settings.Name, "history", 0)),
                     qPrintable(QString::number(cut)));
        }
    }
}

void TestHostileInput::absurdSystemSizeIsNotTaken_data()
{
    QTest::addColumn<QByteArray>("content");

    // Every later step runs once per number of the pool and builds Guess * 3 - 1 characters.
    QTest::newRow("largest pool") << QByteArray("[A]\r\nGuess=6\r\nPool=2147483647\r\n");
    QTest::newRow("largest guess") << QByteArray("[A]\r\nGuess=2147483647\r\nPool=45\r\n");
    QTest::newRow("negative guess") << QByteArray("[A]\r\nGuess=-2147483648\r\nPool=45\r\n");
}

// Guess and Pool the definition dialog cannot make (1..49 of at most 99) are not taken from the file.
void TestHostileInput::absurdSystemSizeIsNotTaken()
{
    QFETCH(QByteArray, content);
    WriteBytes(m_path, content);
    const TIniFile ini(m_path);
    const TSystemSettings settings = ReadSystemSettings(ini, "A");
    QVERIFY2(settings.Pool >= 1 && settings.Pool <= 99, qPrintable(QString::number(settings.Pool)));
    QVERIFY2(settings.Guess >= 1 && settings.Guess <= 49, qPrintable(QString::number(settings.Guess)));
}

// Byte order marks at the start of a file: the first line must not change its meaning between two
// saves, which it does when the reader drops a mark that the writer wrote as part of the line.
void TestHostileInput::configurationWithByteOrderMarksSurvivesSaving_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("three marks") << QByteArray(
        "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
    QTest::newRow("a mark after a blank") << QByteArray(" \xEF\xBB\xBF[A]\r\nk=1\r\n[B]\r\nk=2\r\n");
}

void TestHostileInput::configurationWithByteOrderMarksSurvivesSaving()
{
    QFETCH(QByteArray, content);
    WriteBytes(m_path, content);
    TIniFile ini(m_path);
    ini.writeString("B", "k", "3");
    const QStringList sections = ini.sections();
    ini.flush();
    QCOMPARE(TIniFile(m_path).sections(), sections);
}

void TestHostileInput::combinationFileWithByteOrderMarksSurvivesSaving()
{
    const QString path = m_dir.filePath("A.comb");
    WriteBytes(path, "\xEF\xBB\xBF\xEF\xBB\xBF"
                     "01,02,03,04,05,06\r\n");
    const QStringList entries = ReadCombinationFile(path);
    WriteCombinationFile(path, entries);
    QCOMPARE(ReadCombinationFile(path), entries);
}

void TestHostileInput::combinationFileOfGarbageSurvivesSaving()
{
    const QString path = m_dir.filePath("garbage.comb");
    WriteBytes(path, RandomBytes(99, 1024 * 1024));
    const QStringList entries = ReadCombinationFile(path);
    QVERIFY(entries.size() > 1000); // about one break in 128 bytes
    for (const QString& entry : entries)
        QVERIFY(!entry.contains(u'\r') && !entry.contains(u'\n'));
    WriteCombinationFile(path, entries);
    QCOMPARE(ReadCombinationFile(path), entries);
}

void TestHostileInput::combinationFileOfMillionLines()
{
    const QString path = m_dir.filePath("million.comb");
    QByteArray bytes;
    bytes.reserve(20 * 1000000);
    for (int line = 0; line < 1000000; ++line) {
        // A blank line every thousand and every kind of break.
        if (line % 1000 != 999)
            bytes += QByteArray::number(line % 90 + 10) + ",91,92,93,94,95";
        bytes += line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r";
    }
    WriteBytes(path, bytes);

    const QStringList entries = ReadCombinationFile(path);
    QCOMPARE(entries.size(), 1000000);
    QCOMPARE(entries.first(), "10,91,92,93,94,95");
    QCOMPARE(entries[998], "18,91,92,93,94,95");
    QCOMPARE(entries[999], "");
    QCOMPARE(entries.last(), "");
    QCOMPARE(entries[999998], "18,91,92,93,94,95");
}

QTEST_GUILESS_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
