#include "ledger.h"

#include "core/matchstats.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>
#include <optional>
#include <tuple>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString Driver = QStringLiteral("QSQLITE");

// Forward steps of the schema: step i brings a file from version i to version i + 1. Every step runs
// in the transaction that also sets the new version, so a failed step leaves the file as it was.
const QList<QStringList>& Migrations()
{
    static const QList<QStringList> steps{
        {
            QStringLiteral("PRAGMA application_id = %1").arg(TLedger::ApplicationId),
            QStringLiteral("CREATE TABLE rounds (id INTEGER PRIMARY KEY, system TEXT NOT NULL, "
                           "guess INTEGER NOT NULL, pool INTEGER NOT NULL, played_at TEXT NOT NULL, "
                           "winning TEXT NOT NULL, ranks TEXT NOT NULL, error TEXT NOT NULL)"),
            QStringLiteral("CREATE TABLE tickets (round_id INTEGER NOT NULL REFERENCES rounds(id) ON DELETE "
                           "CASCADE, position INTEGER NOT NULL, combination TEXT NOT NULL, "
                           "matches INTEGER NOT NULL, PRIMARY KEY (round_id, position)) WITHOUT ROWID"),
        },
        {
            // A win is counted from the threshold the round was played with, not today's.
            QStringLiteral("ALTER TABLE rounds ADD COLUMN or_up INTEGER NOT NULL DEFAULT 3"),
            QStringLiteral("CREATE INDEX rounds_by_system ON rounds (system, played_at)"),
        },
    };
    return steps;
}
static_assert(TLedger::SchemaVersion == 2, "one migration step per schema version");

bool IsBusy(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

bool IsDamaged(const QSqlError& error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

QString Reason(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

// Runs one statement without parameters (schema and transaction control only).
QSqlError Run(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        return query.lastError();
    return {};
}

std::optional<qint64> ReadNumber(QSqlDatabase& db, const QString& statement, QSqlError& error)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next()) {
        error = query.lastError();
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

// Qt binds a null QString as SQL NULL; an empty text (no ranks yet, say) is still a text.
QString Text(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString PlayedAtText(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODate);
}

QDateTime PlayedAt(const QString& text)
{
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    return when.isValid() ? when.toLocalTime() : when;
}

// Opens the file and brings it to the current schema; the mode it can be used in, and why not fully.
std::pair<TLedger::Mode, QString> Prepare(QSqlDatabase& db, const QString& name)
{
    using Mode = TLedger::Mode;
    const QString off = QStringLiteral("The ledger of played rounds is off: ");
    const auto locked = [&name](const QSqlError& error) {
        return std::pair{Mode::Off,
                         QStringLiteral("The ledger of played rounds is off for now: %1 is locked by another "
                                        "program (%2). Closed rounds are kept and written once it is free.")
                             .arg(name, Reason(error))};
    };
    if (!db.open())
        return {Mode::Off,
                off + QStringLiteral("%1 cannot be opened (%2).").arg(name, Reason(db.lastError()))};

    QSqlError error;
    const auto applicationId = ReadNumber(db, QStringLiteral("PRAGMA application_id"), error);
    const auto version = ReadNumber(db, QStringLiteral("PRAGMA user_version"), error);
    const auto objects = ReadNumber(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), error);
    if (!applicationId || !version || !objects) {
        if (IsBusy(error))
            return locked(error);
        if (IsDamaged(error))
            return {Mode::Off, off + QStringLiteral("%1 is damaged or not a database (%2). It is left as it "
                                                    "is; move it away to start a new ledger.")
                                         .arg(name, Reason(error))};
        return {Mode::Off, off + QStringLiteral("%1 cannot be read (%2).").arg(name, Reason(error))};
    }
    const bool fresh = *applicationId == 0 && *version == 0 && *objects == 0;
    if (!fresh && *applicationId != TLedger::ApplicationId)
        return {Mode::Off, off + QStringLiteral("%1 is a database of another program. It is left as it is; "
                                                "move it away to start a new ledger.")
                                     .arg(name)};
    if (*version > TLedger::SchemaVersion)
        return {Mode::ReadOnly,
                QStringLiteral("The ledger of played rounds is read-only: %1 was written by a "
                               "newer version of the program (schema %2; this one knows %3). "
                               "Closed rounds are not recorded.")
                    .arg(name)
                    .arg(*version)
                    .arg(TLedger::SchemaVersion)};

    // WAL lets a reader in while a round is written; failing to switch is no reason to stop.
    Run(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    Run(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    for (qint64 from = *version; from < TLedger::SchemaVersion; ++from) {
        QSqlError failed = Run(db, QStringLiteral("BEGIN IMMEDIATE"));
        for (const QString& statement : Migrations().at(from)) {
            if (failed.isValid())
                break;
            failed = Run(db, statement);
        }
        if (!failed.isValid())
            failed = Run(db, QStringLiteral("PRAGMA user_version = %1").arg(from + 1));
        if (!failed.isValid())
            failed = Run(db, QStringLiteral("COMMIT"));
        if (failed.isValid()) {
            Run(db, QStringLiteral("ROLLBACK"));
            if (IsBusy(failed))
                return locked(failed);
            return {Mode::Off,
                    off +
                        QStringLiteral("%1 could not be brought up to date (%2).").arg(name, Reason(failed))};
        }
    }
    return {Mode::ReadWrite, {}};
}

// The device and inode of the file at the path, empty when there is none. Only Unix lets an open file
// be deleted or replaced; elsewhere this is always empty.
QByteArray FileKey(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino));
#else
    Q_UNUSED(path);
    return {};
#endif
}

} // namespace

TLedger::TLedger(QString path, int busyTimeoutMs) : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs)
{
    static std::atomic<int> counter{0};
    m_connection = QStringLiteral("tamra-ledger-%1").arg(++counter);
    open();
}

TLedger::~TLedger()
{
    close();
}

void TLedger::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        // SQLite leaves the write-ahead log behind when the file was deleted or replaced meanwhile, and
        // would read the next file at the path through it; emptied, it is nobody's.
        if (db.isOpen())
            Run(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

void TLedger::open()
{
    close();
    m_mode = Mode::Off;
    if (!QSqlDatabase::isDriverAvailable(Driver)) {
        m_problem = QStringLiteral("The ledger of played rounds is off: the SQLite driver of Qt is missing "
                                   "(Debian: libqt6sql6-sqlite).");
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, m_connection);
        db.setDatabaseName(m_path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
        std::tie(m_mode, m_problem) = Prepare(db, QFileInfo(m_path).fileName());
    }
    m_fileKey = FileKey(m_path);
    // Removed only once no handle of it is left.
    if (m_mode == Mode::Off)
        close();
}

bool TLedger::fileReplaced() const
{
    return m_mode != Mode::Off && FileKey(m_path) != m_fileKey;
}

TLedgerWriteResult TLedger::record(TLedgerRound round)
{
    m_pending.push_back(std::move(round));
    return writePending();
}

TLedgerWriteResult TLedger::writePending()
{
    if (m_pending.empty())
        return {};
    // A file that was locked, damaged or replaced may be usable again by now; a round written to a file
    // that was deleted since would be lost.
    if (m_mode != Mode::ReadWrite || fileReplaced())
        open();
    if (m_mode != Mode::ReadWrite)
        return {m_problem, pendingCount()};
    while (!m_pending.empty()) {
        const QString error = writeRound(m_pending.front());
        if (!error.isEmpty())
            return {error, pendingCount()};
        m_pending.pop_front();
    }
    return {};
}

QString TLedger::writeRound(const TLedgerRound& round)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const auto fail = [&db](const QSqlError& error) {
        Run(db, QStringLiteral("ROLLBACK"));
        return QStringLiteral("The round could not be written to the ledger (%1).").arg(Reason(error));
    };
    if (const QSqlError error = Run(db, QStringLiteral("BEGIN IMMEDIATE")); error.isValid())
        return fail(error);

    QSqlQuery insertRound(db);
    insertRound.prepare(QStringLiteral("INSERT INTO rounds (system, guess, pool, or_up, played_at, winning, "
                                       "ranks, error) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    insertRound.addBindValue(Text(round.system));
    insertRound.addBindValue(round.guess);
    insertRound.addBindValue(round.pool);
    insertRound.addBindValue(round.orUp);
    insertRound.addBindValue(Text(PlayedAtText(round.playedAt)));
    insertRound.addBindValue(Text(round.winning));
    insertRound.addBindValue(Text(round.ranks));
    insertRound.addBindValue(Text(round.error));
    if (!insertRound.exec())
        return fail(insertRound.lastError());
    const qint64 id = insertRound.lastInsertId().toLongLong();

    QSqlQuery insertTicket(db);
    if (!insertTicket.prepare(QStringLiteral(
            "INSERT INTO tickets (round_id, position, combination, matches) VALUES (?, ?, ?, ?)")))
        return fail(insertTicket.lastError());
    for (qsizetype position = 0; position < round.tickets.size(); ++position) {
        const TLedgerTicket& ticket = round.tickets.at(position);
        insertTicket.bindValue(0, id);
        insertTicket.bindValue(1, qint64(position + 1));
        insertTicket.bindValue(2, Text(ticket.combination));
        insertTicket.bindValue(3, ticket.matches);
        if (!insertTicket.exec())
            return fail(insertTicket.lastError());
    }
    if (const QSqlError error = Run(db, QStringLiteral("COMMIT")); error.isValid())
        return fail(error);
    return {};
}

TLedgerRead<QList<TLedgerRoundSummary>> TLedger::rounds(const QString& system) const
{
    if (m_mode == Mode::Off)
        return {{}, m_problem};
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT r.id, r.played_at, r.winning, r.guess, r.pool, r.or_up, r.ranks, r.error, count(t.round_id), "
        "coalesce(max(t.matches), 0), coalesce(sum(t.matches >= r.or_up), 0), coalesce(sum(t.matches), 0) "
        "FROM rounds r LEFT JOIN tickets t ON t.round_id = r.id WHERE r.system = ? "
        "GROUP BY r.id ORDER BY r.played_at, r.id"));
    query.addBindValue(system);
    if (!query.exec())
        return {{}, QStringLiteral("The ledger cannot be read (%1).").arg(Reason(query.lastError()))};
    QList<TLedgerRoundSummary> found;
    while (query.next()) {
        TLedgerRoundSummary round;
        round.id = query.value(0).toLongLong();
        round.playedAt = PlayedAt(query.value(1).toString());
        round.winning = query.value(2).toString();
        round.guess = query.value(3).toInt();
        round.pool = query.value(4).toInt();
        round.orUp = query.value(5).toInt();
        round.ranks = query.value(6).toString();
        round.error = query.value(7).toString();
        round.ticketCount = query.value(8).toInt();
        round.bestMatch = query.value(9).toInt();
        round.wins = query.value(10).toInt();
        round.matchTotal = query.value(11).toLongLong();
        found.append(round);
    }
    if (query.lastError().isValid())
        return {found, QStringLiteral("The ledger cannot be read (%1).").arg(Reason(query.lastError()))};
    return {found, {}};
}

TLedgerRead<QList<TLedgerTicket>> TLedger::tickets(qint64 roundId) const
{
    if (m_mode == Mode::Off)
        return {{}, m_problem};
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral("SELECT combination, matches FROM tickets WHERE round_id = ? ORDER BY position"));
    query.addBindValue(roundId);
    if (!query.exec())
        return {{}, QStringLiteral("The ledger cannot be read (%1).").arg(Reason(query.lastError()))};
    QList<TLedgerTicket> found;
    while (query.next())
        found.append({query.value(0).toString(), query.value(1).toInt()});
    if (query.lastError().isValid())
        return {found, QStringLiteral("The ledger cannot be read (%1).").arg(Reason(query.lastError()))};
    return {found, {}};
}

TLedgerWriteResult TLedger::deleteRounds(const QString& system)
{
    std::erase_if(m_pending, [&system](const TLedgerRound& round) { return round.system == system; });
    if (m_mode != Mode::ReadWrite || fileReplaced())
        open();
    if (m_mode != Mode::ReadWrite)
        return {m_problem, pendingCount()};
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const auto fail = [this, &db](const QSqlError& error) {
        Run(db, QStringLiteral("ROLLBACK"));
        return TLedgerWriteResult{
            QStringLiteral("The rounds could not be deleted from the ledger (%1).").arg(Reason(error)),
            pendingCount()};
    };
    if (const QSqlError error = Run(db, QStringLiteral("BEGIN IMMEDIATE")); error.isValid())
        return fail(error);
    QSqlQuery tickets(db);
    tickets.prepare(
        QStringLiteral("DELETE FROM tickets WHERE round_id IN (SELECT id FROM rounds WHERE system = ?)"));
    tickets.addBindValue(system);
    if (!tickets.exec())
        return fail(tickets.lastError());
    QSqlQuery rounds(db);
    rounds.prepare(QStringLiteral("DELETE FROM rounds WHERE system = ?"));
    rounds.addBindValue(system);
    if (!rounds.exec())
        return fail(rounds.lastError());
    if (const QSqlError error = Run(db, QStringLiteral("COMMIT")); error.isValid())
        return fail(error);
    return {{}, pendingCount()};
}

TLedgerRound ClosedLedgerRound(const QString& system, int guess, int pool, int orUp, const QString& winning,
                               const QString& ranks, const QString& errorText, const QStringList& entries)
{
    TLedgerRound round;
    round.system = system;
    round.guess = guess;
    round.pool = pool;
    round.orUp = orUp;
    round.playedAt = QDateTime::currentDateTime();
    round.winning = winning;
    round.ranks = ranks;
    round.error = errorText;
    round.tickets.reserve(entries.size());
    for (const QString& entry : entries)
        round.tickets.append({entry, CountMatches(entry, winning)});
    return round;
}

QString LedgerFilePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("tamra.db");
}
