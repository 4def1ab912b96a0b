#include "common/files.h"
#include "ledger/ledger.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

constexpr int ShortWaitMs = 50;

// A connection of its own to the file, as another program would have one; removed when done.
class TOtherConnection
{
public:
    explicit TOtherConnection(const QString& path)
    {
        static int counter = 0;
        m_name = QStringLiteral("other-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    }
    ~TOtherConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Runs the statements; a failure fails the calling test.
    void run(const QStringList& statements)
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(statement), qPrintable(statement + ": " + query.lastError().text()));
        }
    }
    QVariant value(const QString& statement)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(statement) || !query.next())
            return {};
        return query.value(0);
    }

private:
    QString m_name;
};

TLedgerRound Round(const QString& system, const QString& winning, const QList<TLedgerTicket>& tickets)
{
    TLedgerRound round;
    round.system = system;
    round.guess = 6;
    round.pool = 49;
    round.orUp = 3;
    round.playedAt = QDateTime(QDate(2026, 12, 19), QTime(20, 15, 30));
    round.winning = winning;
    round.ranks = "01,04,09,17,30,44";
    round.error = "0.3021";
    round.tickets = tickets;
    return round;
}

const QList<TLedgerTicket> ThreeTickets{
    {"01,02,03,04,05,06", 4}, {"10,20,30,40,41,42", 0}, {"01,02,03,11,12,13", 3}};

// The schema as the first release wrote it, with one round of two tickets.
void WriteFirstSchemaLedger(const QString& path)
{
    TOtherConnection other(path);
    other.run({QString("PRAGMA application_id = %1").arg(TLedger::ApplicationId),
               "CREATE TABLE rounds (id INTEGER PRIMARY KEY, system TEXT NOT NULL, guess INTEGER NOT NULL, "
               "pool INTEGER NOT NULL, played_at TEXT NOT NULL, winning TEXT NOT NULL, ranks TEXT NOT NULL, "
               "error TEXT NOT NULL)",
               "CREATE TABLE tickets (round_id INTEGER NOT NULL REFERENCES rounds(id) ON DELETE CASCADE, "
               "position INTEGER NOT NULL, combination TEXT NOT NULL, matches INTEGER NOT NULL, "
               "PRIMARY KEY (round_id, position)) WITHOUT ROWID",
               "INSERT INTO rounds VALUES (1, 'Lotto', 6, 49, '2025-03-01T19:00:00Z', '01,02,03,04,05,06', "
               "'', 'N/A')",
               "INSERT INTO tickets VALUES (1, 1, '01,02,03,10,11,12', 3)",
               "INSERT INTO tickets VALUES (1, 2, '20,21,22,23,24,25', 0)", "PRAGMA user_version = 1"});
}

} // namespace

// The ledger on real SQLite files: what a round keeps, the schema's way forward, and files it must not
// trust.
class TestLedger : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString path() const { return m_folder->filePath("tamra.db"); }

private slots:
    void init() { m_folder = std::make_unique<QTemporaryDir>(); }

    void roundIsKeptWithItsTicketsInOrder()
    {
        {
            TLedger ledger(path());
            QCOMPARE(ledger.mode(), TLedger::Mode::ReadWrite);
            QCOMPARE(ledger.problem(), QString());
            QVERIFY(ledger.record(Round("Lotto", "01,02,03,04,30,49", ThreeTickets)).ok());
            QVERIFY(ledger.record(Round("Other", "05,06,07,08,09,10", {})).ok());
        }
        // A second object on the same file in the same process: connections must not collide.
        TLedger first(path());
        TLedger second(path());
        QCOMPARE(second.mode(), TLedger::Mode::ReadWrite);

        const auto rounds = first.rounds("Lotto");
        QVERIFY2(rounds.ok(), qPrintable(rounds.error));
        QCOMPARE(rounds.value.size(), 1);
        const TLedgerRoundSummary& round = rounds.value.first();
        QCOMPARE(round.playedAt, QDateTime(QDate(2026, 12, 19), QTime(20, 15, 30)));
        QCOMPARE(round.winning, QString("01,02,03,04,30,49"));
        QCOMPARE(round.ranks, QString("01,04,09,17,30,44"));
        QCOMPARE(round.error, QString("0.3021"));
        QCOMPARE(round.guess, 6);
        QCOMPARE(round.pool, 49);
        QCOMPARE(round.orUp, 3);
        QCOMPARE(round.ticketCount, 3);
        QCOMPARE(round.bestMatch, 4);
        QCOMPARE(round.wins, 2);
        QCOMPARE(round.matchTotal, qint64(7));

        const auto tickets = second.tickets(round.id);
        QVERIFY(tickets.ok());
        QCOMPARE(tickets.value.size(), ThreeTickets.size());
        for (qsizetype i = 0; i < ThreeTickets.size(); ++i) {
            QCOMPARE(tickets.value[i].combination, ThreeTickets[i].combination);
            QCOMPARE(tickets.value[i].matches, ThreeTickets[i].matches);
        }

        const auto empty = second.rounds("Other");
        QCOMPARE(empty.value.size(), 1);
        QCOMPARE(empty.value.first().ticketCount, 0);
        QCOMPARE(empty.value.first().bestMatch, 0);

        TOtherConnection other(path());
        QCOMPARE(other.value("PRAGMA journal_mode").toString(), QString("wal"));
        QCOMPARE(other.value("PRAGMA user_version").toInt(), TLedger::SchemaVersion);
    }

    // Names and texts go in as bound values: quotes and SQL in them are data.
    void textsAreStoredAsTheyAre()
    {
        const QString name = "O'Brien\"; DROP TABLE rounds; --";
        TLedger ledger(path());
        QVERIFY(ledger.record(Round(name, "01,02,03,04,05,06", {{"x'); DELETE FROM tickets; --", 1}})).ok());
        const auto rounds = ledger.rounds(name);
        QCOMPARE(rounds.value.size(), 1);
        QCOMPARE(ledger.tickets(rounds.value.first().id).value.first().combination,
                 QString("x'); DELETE FROM tickets; --"));

        // Before the first ranks are known the texts are empty, and empty is not missing.
        TLedgerRound blank = Round("Blank", QString(), {{QString(), 0}});
        blank.ranks = QString();
        blank.error = QString();
        const TLedgerWriteResult written = ledger.record(blank);
        QVERIFY2(written.ok(), qPrintable(written.error));
        QCOMPARE(ledger.rounds("Blank").value.first().ranks, QString(""));
    }

    void olderSchemaIsBroughtForwardWithItsRounds()
    {
        WriteFirstSchemaLedger(path());
        TLedger ledger(path());
        QCOMPARE(ledger.mode(), TLedger::Mode::ReadWrite);
        QVERIFY(ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets)).ok());

        const auto rounds = ledger.rounds("Lotto");
        QVERIFY2(rounds.ok(), qPrintable(rounds.error));
        QCOMPARE(rounds.value.size(), 2);
        const TLedgerRoundSummary& old = rounds.value.first();
        QCOMPARE(old.playedAt, QDateTime(QDate(2025, 3, 1), QTime(19, 0), Qt::UTC).toLocalTime());
        QCOMPARE(old.orUp, 3); // the threshold the first schema did not keep
        QCOMPARE(old.ticketCount, 2);
        QCOMPARE(old.wins, 1);
        QCOMPARE(ledger.tickets(old.id).value.last().combination, QString("20,21,22,23,24,25"));

        TOtherConnection other(path());
        QCOMPARE(other.value("PRAGMA user_version").toInt(), TLedger::SchemaVersion);
        QCOMPARE(other.value("SELECT count(*) FROM sqlite_master WHERE name = 'rounds_by_system'").toInt(),
                 1);
    }

    void hostileFileIsLeftAsItIs_data()
    {
        QTest::addColumn<std::function<void(const QString&)>>("make");
        QTest::addColumn<TLedger::Mode>("mode");
        QTest::addColumn<QString>("reason");

        QTest::newRow("random bytes are not a database")
            << std::function<void(const QString&)>([](const QString& path) {
                   QByteArray bytes;
                   for (int i = 0; i < 8192; ++i)
                       bytes.append(char((i * 7919 + 13) % 256));
                   WriteBytes(path, bytes);
               })
            << TLedger::Mode::Off << "damaged or not a database";
        QTest::newRow("a ledger with its pages overwritten is damaged")
            << std::function<void(const QString&)>([](const QString& path) {
                   {
                       TLedger ledger(path);
                       for (int i = 0; i < 20; ++i)
                           QVERIFY(ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets)).ok());
                   }
                   QByteArray bytes = ReadBytes(path);
                   QVERIFY(bytes.size() > 4096);
                   for (qsizetype i = 100; i < bytes.size(); ++i)
                       bytes[i] = char(0xA5);
                   WriteBytes(path, bytes);
               })
            << TLedger::Mode::Off << "damaged or not a database";
        QTest::newRow("another program's database")
            << std::function<void(const QString&)>([](const QString& path) {
                   TOtherConnection other(path);
                   other.run({"CREATE TABLE contacts (name TEXT)", "INSERT INTO contacts VALUES ('Ann')"});
               })
            << TLedger::Mode::Off << "another program";
        QTest::newRow("another program's database with a schema version")
            << std::function<void(const QString&)>([](const QString& path) {
                   TOtherConnection other(path);
                   other.run({"CREATE TABLE rounds (x)", "PRAGMA user_version = 1"});
               })
            << TLedger::Mode::Off << "another program";
        QTest::newRow("a newer schema is only read")
            << std::function<void(const QString&)>([](const QString& path) {
                   {
                       TLedger ledger(path);
                       QVERIFY(ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets)).ok());
                   }
                   TOtherConnection other(path);
                   other.run({"PRAGMA user_version = 7"});
               })
            << TLedger::Mode::ReadOnly << "newer version";
        QTest::newRow("a folder in the ledger's place")
            << std::function<void(const QString&)>([](const QString& path) { QVERIFY(QDir().mkpath(path)); })
            << TLedger::Mode::Off << "cannot be opened";
    }

    void hostileFileIsLeftAsItIs()
    {
        QFETCH(std::function<void(const QString&)>, make);
        QFETCH(TLedger::Mode, mode);
        QFETCH(QString, reason);
        make(path());
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = ReadBytes(path());

        TLedger ledger(path(), ShortWaitMs);
        QCOMPARE(ledger.mode(), mode);
        QVERIFY2(ledger.problem().contains(reason), qPrintable(ledger.problem()));
        QVERIFY(ledger.problem().contains("tamra.db"));

        const TLedgerWriteResult written = ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets));
        QVERIFY(!written.ok());
        QCOMPARE(written.pending, qsizetype(1));
        QVERIFY(!ledger.deleteRounds("Lotto").ok());
        const auto rounds = ledger.rounds("Lotto");
        if (mode == TLedger::Mode::ReadOnly) {
            QVERIFY2(rounds.ok(), qPrintable(rounds.error));
            QCOMPARE(rounds.value.size(), 1);
        } else {
            QVERIFY(!rounds.ok());
        }
        QCOMPARE(ReadBytes(path()), before);
    }

    // Another program holds the write lock: the round waits in memory and goes with the next one.
    void lockedWriteIsRetriedAtTheNextChance()
    {
        TLedger ledger(path(), ShortWaitMs);
        QCOMPARE(ledger.mode(), TLedger::Mode::ReadWrite);
        {
            TOtherConnection other(path());
            other.run({"BEGIN EXCLUSIVE",
                       "INSERT INTO rounds (system, guess, pool, played_at, winning, ranks, "
                       "error) VALUES ('Other', 6, 49, '', '', '', '')"});
            const TLedgerWriteResult failed =
                ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets));
            QVERIFY(!failed.ok());
            QVERIFY2(failed.error.contains("locked"), qPrintable(failed.error));
            QCOMPARE(failed.pending, qsizetype(1));
            QCOMPARE(ledger.pendingCount(), qsizetype(1));
            other.run({"ROLLBACK"});
        }
        const TLedgerWriteResult written = ledger.record(Round("Lotto", "07,08,09,10,11,12", {}));
        QVERIFY2(written.ok(), qPrintable(written.error));
        QCOMPARE(written.pending, qsizetype(0));

        const auto rounds = ledger.rounds("Lotto");
        QCOMPARE(rounds.value.size(), 2);
        QCOMPARE(rounds.value[0].winning, QString("01,02,03,04,05,06"));
        QCOMPARE(rounds.value[0].ticketCount, 3);
        QCOMPARE(rounds.value[1].winning, QString("07,08,09,10,11,12"));
        QVERIFY(ledger.rounds("Other").value.isEmpty());
    }

    // A file that is locked while the program starts cannot be brought forward; once it is free, the
    // next write opens it again and keeps what waited.
    void fileLockedAtTheStartIsOpenedAgainLater()
    {
        WriteFirstSchemaLedger(path());
        auto other = std::make_unique<TOtherConnection>(path());
        other->run({"BEGIN EXCLUSIVE", "DELETE FROM tickets WHERE position = 2"});

        TLedger ledger(path(), ShortWaitMs);
        QCOMPARE(ledger.mode(), TLedger::Mode::Off);
        QVERIFY2(ledger.problem().contains("locked"), qPrintable(ledger.problem()));
        QVERIFY(!ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets)).ok());

        other->run({"ROLLBACK"});
        other.reset();
        const TLedgerWriteResult written = ledger.writePending();
        QVERIFY2(written.ok(), qPrintable(written.error));
        QCOMPARE(ledger.mode(), TLedger::Mode::ReadWrite);
        const auto rounds = ledger.rounds("Lotto");
        QCOMPARE(rounds.value.size(), 2);
        QCOMPARE(rounds.value.first().ticketCount, 2);
    }

    // The file is deleted or replaced while the program runs: a round must not go to the file that is
    // gone (lost, yet reported written); it goes to what is at the path now, or waits.
    void fileDeletedOrReplacedWhileOpen()
    {
        TLedger ledger(path(), ShortWaitMs);
        QVERIFY(ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets)).ok());

        QVERIFY(QFile::remove(path()));
        const TLedgerWriteResult afterDelete = ledger.record(Round("Lotto", "07,08,09,10,11,12", {}));
        QVERIFY2(afterDelete.ok(), qPrintable(afterDelete.error));
        {
            TLedger reader(path(), ShortWaitMs);
            const auto rounds = reader.rounds("Lotto");
            QCOMPARE(rounds.value.size(), 1);
            QCOMPARE(rounds.value.first().winning, QString("07,08,09,10,11,12"));
        }

        const QByteArray junk(5000, char(0x5A));
        const QString other = m_folder->filePath("junk");
        WriteBytes(other, junk);
        QVERIFY(QFile::remove(path()));
        QVERIFY(QFile::rename(other, path()));
        const TLedgerWriteResult afterReplace = ledger.record(Round("Lotto", "13,14,15,16,17,18", {}));
        QVERIFY(!afterReplace.ok());
        QVERIFY2(afterReplace.error.contains("not a database"), qPrintable(afterReplace.error));
        QCOMPARE(afterReplace.pending, qsizetype(1));
        QCOMPARE(ReadBytes(path()), junk);
    }

    void deletingRoundsKeepsOtherSystems()
    {
        TLedger ledger(path(), ShortWaitMs);
        QVERIFY(ledger.record(Round("Lotto", "01,02,03,04,05,06", ThreeTickets)).ok());
        QVERIFY(ledger.record(Round("Keno", "01,02,03,04,05,06", ThreeTickets)).ok());
        {
            TOtherConnection other(path());
            other.run({"BEGIN EXCLUSIVE", "DELETE FROM tickets WHERE position = 3"});
            // Waiting rounds of the deleted system go too; the file keeps them until it is free.
            QVERIFY(!ledger.record(Round("Lotto", "07,08,09,10,11,12", {})).ok());
            QVERIFY(!ledger.deleteRounds("Lotto").ok());
            QCOMPARE(ledger.pendingCount(), qsizetype(0));
            other.run({"ROLLBACK"});
        }
        QCOMPARE(ledger.rounds("Lotto").value.size(), 1);
        QVERIFY(ledger.deleteRounds("Lotto").ok());
        QVERIFY(ledger.rounds("Lotto").value.isEmpty());
        QCOMPARE(ledger.rounds("Keno").value.size(), 1);
        TOtherConnection other(path());
        QCOMPARE(other.value("SELECT count(*) FROM tickets").toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestLedger)
#include "tst_ledger.moc"
