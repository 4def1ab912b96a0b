#include "ledger.h"

#include "core/systemsettings.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using Mode = TLedger::Mode;

const QString Driver = QStringLiteral("QSQLITE");
// The longest combination text: every number of the largest pool, "01,02,...,99".
constexpr int MaxCombinationTextLength = 3 * MaxPool - 1;
constexpr int MaxErrorTextLength = 32;
constexpr int MaxDateTextLength = 32;

// Forward steps of the schema: step i brings a file from version i to version i + 1. Every step runs
// in the transaction that also sets the new version, so a failed step leaves the file as it was. The
// texts must never change: a file is only used when its schema is exactly what these steps made.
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
        {
            // A noted round keeps the size its system's history has once the round's draw is saved;
            // NULL once the round is known to be played.
            QStringLiteral("ALTER TABLE rounds ADD COLUMN pending_history_size INTEGER"),
        },
    };
    return steps;
}
static_assert(TLedger::SchemaVersion == 3, "one migration step per schema version");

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

bool CannotOpen(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("14");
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

// Every object of the file as type, name, table and SQL, in a fixed order.
using TSchema = QList<QStringList>;

std::optional<TSchema> ReadSchema(QSqlDatabase& db, QSqlError& error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master "
                                   "ORDER BY type, name"))) {
        error = query.lastError();
        return std::nullopt;
    }
    TSchema schema;
    while (query.next())
        schema.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toString()});
    if (query.lastError().isValid()) {
        error = query.lastError();
        return std::nullopt;
    }
    return schema;
}

// The columns of a table that are plain stored columns (not generated ones, which run code on reading).
QStringList PlainColumns(QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0"));
    query.addBindValue(table);
    QStringList columns;
    if (!query.exec())
        return columns;
    while (query.next())
        columns.append(query.value(0).toString());
    return columns;
}

// What the migrations make: the schema after each step (index = version), and the columns of each
// table of the current one. Built once, on a database in memory.
struct TReferenceSchema
{
    QList<TSchema> versions;
    QList<std::pair<QString, QStringList>> tables;
};

const TReferenceSchema& Reference()
{
    static const TReferenceSchema reference = [] {
        TReferenceSchema made;
        const QString connection = QStringLiteral("tamra-ledger-reference");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connection);
            db.setDatabaseName(QStringLiteral(":memory:"));
            db.open();
            QSqlError error;
            made.versions.append(ReadSchema(db, error).value_or(TSchema{}));
            for (const QStringList& step : Migrations()) {
                for (const QString& statement : step)
                    Run(db, statement);
                made.versions.append(ReadSchema(db, error).value_or(TSchema{}));
            }
            for (const QStringList& object : made.versions.last()) {
                if (object.at(0) == QLatin1String("table"))
                    made.tables.append({object.at(1), PlainColumns(db, object.at(1))});
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return made;
    }();
    return reference;
}

// A newer version may add to the schema; it is read only where every table and column the reads use
// is still a plain one.
bool HoldsOurTables(QSqlDatabase& db, const TSchema& schema)
{
    for (const auto& [table, columns] : Reference().tables) {
        const bool isTable = std::any_of(schema.cbegin(), schema.cend(), [&table](const QStringList& object) {
            return object.at(0) == QLatin1String("table") && object.at(1) == table;
        });
        if (!isTable)
            return false;
        const QStringList present = PlainColumns(db, table);
        for (const QString& column : columns) {
            if (!present.contains(column))
                return false;
        }
    }
    return true;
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

QString OffBecause(const QString& reason)
{
    return QStringLiteral("The ledger of played rounds is off: ") + reason;
}

QString Locked(const QString& name, const QSqlError& error)
{
    return QStringLiteral("The ledger of played rounds is off for now: %1 is locked by another program (%2). "
                          "Closed rounds are kept and written once it is free.")
        .arg(name, Reason(error));
}

// What the file is, found without changing it.
struct TInspection
{
    Mode mode = Mode::Off; // ReadWrite: ours, at most the current version, with exactly our schema
    QString problem;
    qint64 version = 0;
};

TInspection Inspect(QSqlDatabase& db, const QString& name)
{
    QSqlError error;
    const auto applicationId = ReadNumber(db, QStringLiteral("PRAGMA application_id"), error);
    const auto version = ReadNumber(db, QStringLiteral("PRAGMA user_version"), error);
    const auto schema = ReadSchema(db, error);
    if (!applicationId || !version || !schema) {
        if (IsBusy(error))
            return {Mode::Off, Locked(name, error)};
        if (IsDamaged(error))
            return {Mode::Off,
                    OffBecause(QStringLiteral("%1 is damaged or not a database (%2). It is left as "
                                              "it is; move it away to start a new ledger.")
                                   .arg(name, Reason(error)))};
        return {Mode::Off, OffBecause(QStringLiteral("%1 cannot be read (%2).").arg(name, Reason(error)))};
    }
    const QString leftAsItIs = QStringLiteral(" It is left as it is; move it away to start a new ledger.");
    const bool fresh = *applicationId == 0 && *version == 0 && schema->isEmpty();
    if (!fresh && *applicationId != TLedger::ApplicationId)
        return {Mode::Off,
                OffBecause(QStringLiteral("%1 is a database of another program.").arg(name) + leftAsItIs)};
    if (*version < 0)
        return {Mode::Off, OffBecause(QStringLiteral("%1 is damaged or not a database (schema version %2).")
                                          .arg(name)
                                          .arg(*version) +
                                      leftAsItIs)};
    const QString foreignObjects = OffBecause(
        QStringLiteral("%1 holds tables, columns, views or triggers that the program does not make.")
            .arg(name) +
        leftAsItIs);
    if (*version > TLedger::SchemaVersion) {
        if (!HoldsOurTables(db, *schema))
            return {Mode::Off, foreignObjects, *version};
        return {
            Mode::ReadOnly,
            QStringLiteral("The ledger of played rounds is read-only: %1 was written by a newer version of "
                           "the program (schema %2; this one knows %3). Closed rounds are not recorded.")
                .arg(name)
                .arg(*version)
                .arg(TLedger::SchemaVersion),
            *version};
    }
    if (*schema != Reference().versions.at(*version))
        return {Mode::Off, foreignObjects, *version};
    return {Mode::ReadWrite, {}, *version};
}

// Whether the program may write the file: the folder takes new files (SQLite's journal) and the file,
// if there is one, takes writes.
bool CanWrite(const QString& path)
{
    const QFileInfo file(path);
    return QFileInfo(file.absolutePath()).isWritable() && (!file.exists() || file.isWritable());
}

void Open(QSqlDatabase& db, const QString& path, int busyTimeoutMs, bool readOnly)
{
    const QString busy = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    db.setDatabaseName(path);
    db.setConnectOptions(readOnly ? busy + QStringLiteral(";QSQLITE_OPEN_READONLY") : busy);
    if (!db.open() || !readOnly || CanWrite(path))
        return;
    // A file in write-ahead mode cannot be read where its shared-memory file cannot be made. Where the
    // folder takes no file, no program can write the ledger either, so it is read as it stands.
    QSqlError probe;
    if (ReadNumber(db, QStringLiteral("PRAGMA application_id"), probe) || !CannotOpen(probe))
        return;
    db.close();
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                       QStringLiteral("?immutable=1"));
    db.setConnectOptions(busy + QStringLiteral(";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    db.open();
}

// Opens the file and brings it to the current schema; the mode it can be used in, and why not fully.
std::pair<Mode, QString> Prepare(QSqlDatabase& db, const QString& path, int busyTimeoutMs)
{
    const QString name = QFileInfo(path).fileName();
    const bool writable = CanWrite(path);
    Open(db, path, busyTimeoutMs, !writable);
    if (!db.isOpen())
        return {Mode::Off,
                OffBecause(QStringLiteral("%1 cannot be opened (%2).").arg(name, Reason(db.lastError())))};
    const TInspection found = Inspect(db, name);
    if (found.mode != Mode::ReadWrite)
        return {found.mode, found.problem};
    if (!writable) {
        if (found.version < TLedger::SchemaVersion)
            return {Mode::Off, OffBecause(QStringLiteral("%1 was written by an earlier version and cannot be "
                                                         "brought up to date: it or its folder cannot be "
                                                         "written to.")
                                              .arg(name))};
        return {Mode::ReadOnly,
                QStringLiteral("The ledger of played rounds is read-only: %1 or its folder cannot be written "
                               "to. Closed rounds are kept in memory and written once it can be.")
                    .arg(name)};
    }

    // Only a file known to be ours changes. WAL lets a reader in while a round is written; failing to
    // switch is no reason to stop.
    Run(db, QStringLiteral("PRAGMA journal_mode = WAL"));
    Run(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    for (qint64 from = found.version; from < TLedger::SchemaVersion; ++from) {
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
                return {Mode::Off, Locked(name, failed)};
            return {
                Mode::Off,
                OffBecause(
                    QStringLiteral("%1 could not be brought up to date (%2).").arg(name, Reason(failed)))};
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

QString ReadFailure(const QSqlError& error)
{
    return QStringLiteral("The ledger cannot be read (%1).").arg(Reason(error));
}

// Runs a read in one read transaction, so that the schema it checks first is the one it reads.
template <class T>
TLedgerRead<T> ReadChecked(QSqlDatabase& db, const QString& path, const std::function<TLedgerRead<T>()>& read)
{
    if (const QSqlError error = Run(db, QStringLiteral("BEGIN")); error.isValid())
        return {{}, ReadFailure(error)};
    const TInspection found = Inspect(db, QFileInfo(path).fileName());
    TLedgerRead<T> result;
    if (found.mode == Mode::Off)
        result.error = found.problem;
    else if (found.version < TLedger::SchemaVersion)
        result.error = QStringLiteral("The ledger cannot be read before it is brought up to date.");
    else
        result = read();
    Run(db, QStringLiteral("COMMIT"));
    return result;
}

// A number read from the file, when it is whole and within the bounds.
std::optional<qint64> Bounded(const QVariant& value, qint64 lowest, qint64 highest)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

bool FitsCombinationText(const QString& text)
{
    return text.size() <= MaxCombinationTextLength && text.count(u',') < MaxPool;
}

// The test a ticket row passes when it can be one of ours, as SQL over the ticket columns of t.
QString ValidTicket()
{
    return QStringLiteral("(typeof(t.matches) = 'integer' AND t.matches BETWEEN 0 AND %1 AND "
                          "typeof(t.combination) = 'text' AND length(t.combination) <= %2 AND "
                          "length(t.combination) - length(replace(t.combination, ',', '')) < %1)")
        .arg(MaxPool)
        .arg(MaxCombinationTextLength);
}

// A round summary as read, when every value is one a round of the program can have.
std::optional<TLedgerRoundSummary> CheckedSummary(const QSqlQuery& query)
{
    constexpr qint64 IntMax = std::numeric_limits<int>::max();
    constexpr qint64 IntMin = std::numeric_limits<int>::min();
    TLedgerRoundSummary round;
    round.id = query.value(0).toLongLong();
    round.playedAt = PlayedAt(query.value(1).toString());
    round.winning = query.value(2).toString();
    round.ranks = query.value(6).toString();
    round.error = query.value(7).toString();
    const auto guess = Bounded(query.value(3), 1, MaxGuess);
    const auto pool = Bounded(query.value(4), 1, MaxPool);
    const auto orUp = Bounded(query.value(5), IntMin, IntMax);
    const auto tickets = Bounded(query.value(8), 0, IntMax);
    if (!guess || !pool || !orUp || !tickets || !round.playedAt.isValid() ||
        !FitsCombinationText(round.winning) || !FitsCombinationText(round.ranks) ||
        round.error.size() > MaxErrorTextLength)
        return std::nullopt;
    round.guess = int(*guess);
    round.pool = int(*pool);
    round.orUp = int(*orUp);
    round.ticketCount = int(*tickets);
    round.bestMatch = query.value(9).toInt();
    round.wins = query.value(10).toInt();
    round.matchTotal = query.value(11).toLongLong();
    return round;
}

QString LeftOut(qint64 rounds, qint64 tickets)
{
    QStringList parts;
    if (rounds > 0)
        parts.append(QStringLiteral("%1 rounds").arg(rounds));
    if (tickets > 0)
        parts.append(QStringLiteral("%1 tickets").arg(tickets));
    if (parts.isEmpty())
        return {};
    return QStringLiteral("%1 in the ledger hold values that no round of the program can have and are left "
                          "out: the file was changed outside the program.")
        .arg(parts.join(QStringLiteral(" and ")));
}

TLedgerRead<qint64> ReadRoundCount(QSqlDatabase& db, const QString& system)
{
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT count(*) FROM rounds WHERE system = ? AND pending_history_size IS NULL"));
    query.addBindValue(system);
    if (!query.exec() || !query.next())
        return {0, ReadFailure(query.lastError())};
    return {query.value(0).toLongLong(), {}};
}

TLedgerRead<TLedgerRoundPage> ReadRoundPage(QSqlDatabase& db, const QString& system, TLedgerPage page)
{
    const auto total = ReadRoundCount(db, system);
    if (!total.ok())
        return {{}, total.error};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString valid = ValidTicket();
    // Texts are cut one past their longest, so that an oversized one is seen without reading it all.
    query.prepare(
        QStringLiteral(
            "WITH page AS (SELECT id FROM rounds WHERE system = ? AND pending_history_size IS NULL "
            "ORDER BY played_at DESC, id DESC LIMIT ? OFFSET ?) "
            "SELECT r.id, substr(r.played_at, 1, %2), substr(r.winning, 1, %3), r.guess, r.pool, r.or_up, "
            "substr(r.ranks, 1, %3), substr(r.error, 1, %4), "
            "coalesce(sum(CASE WHEN %1 THEN 1 ELSE 0 END), 0), "
            "coalesce(max(CASE WHEN %1 THEN t.matches END), 0), "
            "coalesce(sum(CASE WHEN %1 AND t.matches >= r.or_up THEN 1 ELSE 0 END), 0), "
            "coalesce(sum(CASE WHEN %1 THEN t.matches ELSE 0 END), 0), "
            "coalesce(sum(CASE WHEN t.round_id IS NOT NULL AND NOT %1 THEN 1 ELSE 0 END), 0) "
            "FROM page JOIN rounds r ON r.id = page.id LEFT JOIN tickets t ON t.round_id = r.id "
            "GROUP BY r.id ORDER BY r.played_at, r.id")
            .arg(valid)
            .arg(MaxDateTextLength + 1)
            .arg(MaxCombinationTextLength + 1)
            .arg(MaxErrorTextLength + 1));
    query.addBindValue(system);
    query.addBindValue(page.count < 0 ? qint64(-1) : page.count);
    query.addBindValue(std::max<qint64>(page.newestSkipped, 0));
    if (!query.exec())
        return {{}, ReadFailure(query.lastError())};
    TLedgerRoundPage found;
    found.total = total.value;
    qint64 badRounds = 0;
    qint64 badTickets = 0;
    while (query.next()) {
        const auto round = CheckedSummary(query);
        if (!round) {
            ++badRounds;
            continue;
        }
        found.rounds.append(*round);
        badTickets += query.value(12).toLongLong();
    }
    if (query.lastError().isValid())
        return {found, ReadFailure(query.lastError())};
    return {found, LeftOut(badRounds, badTickets)};
}

TLedgerRead<QList<TLedgerTicket>> ReadTickets(QSqlDatabase& db, qint64 roundId)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT substr(t.combination, 1, %2), t.matches, %1 FROM tickets t "
                                 "WHERE t.round_id = ? ORDER BY t.position")
                      .arg(ValidTicket())
                      .arg(MaxCombinationTextLength + 1));
    query.addBindValue(roundId);
    if (!query.exec())
        return {{}, ReadFailure(query.lastError())};
    QList<TLedgerTicket> found;
    qint64 bad = 0;
    while (query.next()) {
        if (!query.value(2).toBool()) {
            ++bad;
            continue;
        }
        found.append({query.value(0).toString(), query.value(1).toInt()});
    }
    if (query.lastError().isValid())
        return {found, ReadFailure(query.lastError())};
    return {found, LeftOut(0, bad)};
}

// Runs the read on a connection of its own, opened read-only for this read alone.
template <class T>
TLedgerRead<T> ReadOnItsOwn(const QString& path, int busyTimeoutMs,
                            const std::function<TLedgerRead<T>(QSqlDatabase&)>& read)
{
    static std::atomic<int> counter{0};
    const QString connection = QStringLiteral("tamra-ledger-reader-%1").arg(++counter);
    TLedgerRead<T> result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connection);
        Open(db, path, busyTimeoutMs, true);
        if (!db.isOpen())
            result.error = OffBecause(QStringLiteral("%1 cannot be opened (%2).")
                                          .arg(QFileInfo(path).fileName(), Reason(db.lastError())));
        else
            result = ReadChecked<T>(db, path, [&] { return read(db); });
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return result;
}

template <class T> QFuture<T> OnThePool(std::function<T()> work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    return future;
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
        // would read the next file at the path through it; emptied, it is nobody's. Only a file we
        // write is touched.
        if (db.isOpen() && m_mode == Mode::ReadWrite)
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
        m_problem =
            OffBecause(QStringLiteral("the SQLite driver of Qt is missing (Debian: libqt6sql6-sqlite)."));
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, m_connection);
        std::tie(m_mode, m_problem) = Prepare(db, m_path, m_busyTimeoutMs);
    }
    m_fileKey = FileKey(m_path);
    ++m_openings;
    // Removed only once no handle of it is left.
    if (m_mode == Mode::Off)
        close();
}

bool TLedger::fileReplaced() const
{
    return m_mode != Mode::Off && FileKey(m_path) != m_fileKey;
}

bool TLedger::writable()
{
    // A file that was locked, damaged or replaced may be usable again by now; a round written to a file
    // that was deleted since would be lost.
    if (m_mode != Mode::ReadWrite || fileReplaced())
        open();
    return m_mode == Mode::ReadWrite;
}

QString TLedger::inTransaction(const QString& failure, const std::function<QSqlError(QSqlDatabase&)>& steps)
{
    std::optional<QString> changedOutside;
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (const QSqlError error = Run(db, QStringLiteral("BEGIN IMMEDIATE")); error.isValid())
            return failure.arg(Reason(error));
        // Another program may have changed the file since it was opened; under the write lock it cannot.
        const TInspection still = Inspect(db, QFileInfo(m_path).fileName());
        if (still.mode != Mode::ReadWrite || still.version != SchemaVersion) {
            Run(db, QStringLiteral("ROLLBACK"));
            changedOutside = still.problem.isEmpty()
                                 ? OffBecause(QStringLiteral("its schema was changed by another program."))
                                 : still.problem;
        } else {
            QSqlError error = steps(db);
            if (!error.isValid())
                error = Run(db, QStringLiteral("COMMIT"));
            if (error.isValid()) {
                Run(db, QStringLiteral("ROLLBACK"));
                result = failure.arg(Reason(error));
            }
        }
    }
    if (changedOutside) {
        m_mode = Mode::Off;
        m_problem = *changedOutside;
        close();
        return m_problem;
    }
    return result;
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
    if (!writable())
        return {m_problem, pendingCount()};
    while (!m_pending.empty()) {
        const auto written = writeRound(m_pending.front());
        if (!written.ok())
            return {written.error, pendingCount()};
        m_pending.pop_front();
    }
    return {};
}

TLedgerRead<qint64> TLedger::writeRound(const TLedgerRound& round, std::optional<qsizetype> notedHistorySize)
{
    qint64 id = 0;
    const QString error = inTransaction(
        QStringLiteral("The round could not be written to the ledger (%1)."), [&](QSqlDatabase& db) {
            QSqlQuery insertRound(db);
            insertRound.prepare(QStringLiteral(
                "INSERT INTO rounds (system, guess, pool, or_up, played_at, winning, ranks, error, "
                "pending_history_size) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            insertRound.addBindValue(Text(round.system));
            insertRound.addBindValue(round.guess);
            insertRound.addBindValue(round.pool);
            insertRound.addBindValue(round.orUp);
            insertRound.addBindValue(Text(PlayedAtText(round.playedAt)));
            insertRound.addBindValue(Text(round.winning));
            insertRound.addBindValue(Text(round.ranks));
            insertRound.addBindValue(Text(round.error));
            insertRound.addBindValue(notedHistorySize ? QVariant(qint64(*notedHistorySize)) : QVariant());
            if (!insertRound.exec())
                return insertRound.lastError();
            id = insertRound.lastInsertId().toLongLong();

            QSqlQuery insertTicket(db);
            if (!insertTicket.prepare(QStringLiteral(
                    "INSERT INTO tickets (round_id, position, combination, matches) VALUES (?, ?, ?, ?)")))
                return insertTicket.lastError();
            for (qsizetype position = 0; position < round.tickets.size(); ++position) {
                const TLedgerTicket& ticket = round.tickets.at(position);
                insertTicket.bindValue(0, id);
                insertTicket.bindValue(1, qint64(position + 1));
                insertTicket.bindValue(2, Text(ticket.combination));
                insertTicket.bindValue(3, ticket.matches);
                if (!insertTicket.exec())
                    return insertTicket.lastError();
            }
            return QSqlError();
        });
    if (!error.isEmpty())
        return {0, error};
    return {id, {}};
}

TLedgerWriteResult TLedger::noteRound(TLedgerRound round, const QStringList& historyBefore)
{
    m_noted = std::move(round);
    m_notedId = 0;
    TLedgerWriteResult result = writePending();
    // A round noted earlier that expected this history or a longer one was never closed.
    if (result.ok())
        result = settleNotedRounds(m_noted->system, historyBefore);
    if (result.ok()) {
        const auto written = writeRound(*m_noted, historyBefore.size() + 1);
        m_notedId = written.value;
        m_notedOpening = m_openings;
        result.error = written.error;
    }
    m_notedError = result.error;
    return result;
}

TLedgerWriteResult TLedger::confirmNotedRound()
{
    if (!m_noted)
        return {};
    TLedgerRound round = std::move(*m_noted);
    m_noted.reset();
    const qint64 id = std::exchange(m_notedId, 0);
    // Not noted a moment ago: trying again now would only wait as long once more.
    if (id == 0) {
        m_pending.push_back(std::move(round));
        return {m_notedError, pendingCount()};
    }
    // Noted in a file that is gone by now: the round goes in whole.
    if (!writable() || m_openings != m_notedOpening)
        return record(std::move(round));
    bool confirmed = false;
    const QString error = inTransaction(
        QStringLiteral(
            "The round could not be completed in the ledger (%1). It is kept there and completed the "
            "next time its system is loaded."),
        [id, &confirmed](QSqlDatabase& db) {
            QSqlQuery confirm(db);
            confirm.prepare(QStringLiteral("UPDATE rounds SET pending_history_size = NULL WHERE id = ? AND "
                                           "pending_history_size IS NOT NULL"));
            confirm.addBindValue(id);
            confirm.exec();
            confirmed = confirm.numRowsAffected() == 1;
            return confirm.lastError();
        });
    if (error.isEmpty() && !confirmed)
        return record(std::move(round));
    return {error, pendingCount()};
}

void TLedger::dropNotedRound()
{
    m_noted.reset();
    const qint64 id = std::exchange(m_notedId, 0);
    if (id == 0 || !writable() || m_openings != m_notedOpening)
        return;
    // A round that stays noted is dropped when its system is loaded next: its draw is not in the history.
    inTransaction(QStringLiteral("%1"), [id](QSqlDatabase& db) {
        QSqlQuery drop(db);
        drop.prepare(QStringLiteral("DELETE FROM tickets WHERE round_id = ?"));
        drop.addBindValue(id);
        if (!drop.exec())
            return drop.lastError();
        drop.prepare(QStringLiteral("DELETE FROM rounds WHERE id = ? AND pending_history_size IS NOT NULL"));
        drop.addBindValue(id);
        drop.exec();
        return drop.lastError();
    });
}

TLedgerWriteResult TLedger::settleNotedRounds(const QString& system, const QStringList& history)
{
    if (!writable())
        return {m_problem, pendingCount()};
    {
        // Most loads find nothing to settle; they need no write lock for that.
        QSqlQuery any(QSqlDatabase::database(m_connection, false));
        any.prepare(
            QStringLiteral("SELECT 1 FROM rounds WHERE system = ? AND pending_history_size IS NOT NULL"));
        any.addBindValue(system);
        if (any.exec() && !any.next() && !any.lastError().isValid())
            return {{}, pendingCount()};
    }
    const QString error = inTransaction(
        QStringLiteral("The noted rounds could not be settled in the ledger (%1)."), [&](QSqlDatabase& db) {
            QSqlQuery noted(db);
            noted.setForwardOnly(true);
            noted.prepare(QStringLiteral("SELECT id, winning, pending_history_size FROM rounds "
                                         "WHERE system = ? AND pending_history_size IS NOT NULL"));
            noted.addBindValue(system);
            if (!noted.exec())
                return noted.lastError();
            QList<qint64> played;
            QList<qint64> neverClosed;
            while (noted.next()) {
                const qint64 size = noted.value(2).toLongLong();
                const bool saved = size >= 1 && size <= history.size() &&
                                   history.at(history.size() - size) == noted.value(1).toString();
                (saved ? played : neverClosed).append(noted.value(0).toLongLong());
            }
            if (noted.lastError().isValid())
                return noted.lastError();
            for (const qint64 id : played) {
                QSqlQuery confirm(db);
                confirm.prepare(QStringLiteral("UPDATE rounds SET pending_history_size = NULL WHERE id = ?"));
                confirm.addBindValue(id);
                if (!confirm.exec())
                    return confirm.lastError();
            }
            for (const qint64 id : neverClosed) {
                QSqlQuery drop(db);
                drop.prepare(QStringLiteral("DELETE FROM tickets WHERE round_id = ?"));
                drop.addBindValue(id);
                if (!drop.exec())
                    return drop.lastError();
                drop.prepare(QStringLiteral("DELETE FROM rounds WHERE id = ?"));
                drop.addBindValue(id);
                if (!drop.exec())
                    return drop.lastError();
            }
            return QSqlError();
        });
    return {error, pendingCount()};
}

TLedgerRead<TLedgerRoundPage> TLedger::roundPage(const QString& system, TLedgerPage page) const
{
    if (m_mode == Mode::Off)
        return {{}, m_problem};
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    return ReadChecked<TLedgerRoundPage>(db, m_path, [&] { return ReadRoundPage(db, system, page); });
}

TLedgerRead<QList<TLedgerRoundSummary>> TLedger::rounds(const QString& system) const
{
    const auto page = roundPage(system, {});
    return {page.value.rounds, page.error};
}

TLedgerRead<qint64> TLedger::roundCount(const QString& system) const
{
    if (m_mode == Mode::Off)
        return {0, m_problem};
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    return ReadChecked<qint64>(db, m_path, [&] { return ReadRoundCount(db, system); });
}

TLedgerRead<QList<TLedgerTicket>> TLedger::tickets(qint64 roundId) const
{
    if (m_mode == Mode::Off)
        return {{}, m_problem};
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    return ReadChecked<QList<TLedgerTicket>>(db, m_path, [&] { return ReadTickets(db, roundId); });
}

TLedgerWriteResult TLedger::deleteRounds(const QString& system)
{
    std::erase_if(m_pending, [&system](const TLedgerRound& round) { return round.system == system; });
    if (!writable())
        return {m_problem, pendingCount()};
    const QString error = inTransaction(
        QStringLiteral("The rounds could not be deleted from the ledger (%1)."), [&system](QSqlDatabase& db) {
            QSqlQuery tickets(db);
            tickets.prepare(QStringLiteral(
                "DELETE FROM tickets WHERE round_id IN (SELECT id FROM rounds WHERE system = ?)"));
            tickets.addBindValue(system);
            if (!tickets.exec())
                return tickets.lastError();
            QSqlQuery rounds(db);
            rounds.prepare(QStringLiteral("DELETE FROM rounds WHERE system = ?"));
            rounds.addBindValue(system);
            rounds.exec();
            return rounds.lastError();
        });
    return {error, pendingCount()};
}

TLedgerReader::TLedgerReader(QString path, int busyTimeoutMs)
    : m_path(std::move(path)), m_busyTimeoutMs(busyTimeoutMs)
{
}

QFuture<TLedgerRead<TLedgerRoundPage>> TLedgerReader::roundPage(const QString& system, TLedgerPage page) const
{
    using Result = TLedgerRead<TLedgerRoundPage>;
    return OnThePool<Result>([path = m_path, wait = m_busyTimeoutMs, system, page] {
        return ReadOnItsOwn<TLedgerRoundPage>(
            path, wait, [&](QSqlDatabase& db) { return ReadRoundPage(db, system, page); });
    });
}

QFuture<TLedgerRead<QList<TLedgerTicket>>> TLedgerReader::tickets(qint64 roundId) const
{
    using Result = TLedgerRead<QList<TLedgerTicket>>;
    return OnThePool<Result>([path = m_path, wait = m_busyTimeoutMs, roundId] {
        return ReadOnItsOwn<QList<TLedgerTicket>>(path, wait,
                                                  [&](QSqlDatabase& db) { return ReadTickets(db, roundId); });
    });
}
