#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

// One entry of a played list with the number of winning numbers it held.
struct TLedgerTicket
{
    QString combination;
    int matches = 0;
};

// What the ledger keeps of a closed round besides its tickets.
struct TLedgerRoundFacts
{
    int guess = 0;
    int pool = 0;
    int orUp = 0;
    QDateTime playedAt;
    QString winning;
    QString ranks;
    QString error; // the "Error" field as it read when the round was closed
};

// A closed round as the ledger records it.
struct TLedgerRound : TLedgerRoundFacts
{
    QString system;
    QList<TLedgerTicket> tickets;
};

// "tamra.db" in the data folder.
QString LedgerFilePath(const QString& dataFolder);

// The round being closed, stamped now, with every entry of its list and the entry's match count.
TLedgerRound ClosedLedgerRound(const QString& system, int guess, int pool, int orUp, const QString& winning,
                               const QString& ranks, const QString& errorText, const QStringList& entries);

// A stored round without its tickets, with the figures of its tickets.
struct TLedgerRoundSummary : TLedgerRoundFacts
{
    qint64 id = 0;
    int ticketCount = 0;
    int bestMatch = 0;
    int wins = 0;          // tickets with at least orUp matches
    qint64 matchTotal = 0; // matched numbers over all tickets
};

// What a write did: an empty error when every round reached the file.
struct TLedgerWriteResult
{
    QString error;
    qsizetype pending = 0; // rounds still waiting in memory
    bool ok() const { return error.isEmpty(); }
};

// What a read found, or why it found nothing.
template <class T> struct TLedgerRead
{
    T value{};
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The ledger of played rounds: an SQLite file beside the configuration. It only adds to what the
// configuration file keeps, so every failure here leaves the program working: a file that cannot be
// used turns the ledger read-only or off with the reason in problem(), and a round that cannot be
// written waits in memory and is written at the next chance.
class TLedger
{
public:
    enum class Mode
    {
        Off,
        ReadOnly,
        ReadWrite
    };
    static constexpr int SchemaVersion = 2;
    // PRAGMA application_id of our files ("Tamr"), so that another program's database is not taken.
    static constexpr qint32 ApplicationId = 0x54616D72;

    explicit TLedger(QString path, int busyTimeoutMs = 1000);
    ~TLedger();
    TLedger(const TLedger&) = delete;
    TLedger& operator=(const TLedger&) = delete;

    Mode mode() const { return m_mode; }
    // Why the ledger is not fully usable; empty when it is.
    const QString& problem() const { return m_problem; }
    const QString& path() const { return m_path; }

    // Writes the waiting rounds and then this one, each in a transaction of its own. On a failure the
    // round stays in memory with the ones that wait.
    TLedgerWriteResult record(TLedgerRound round);
    // Writes the waiting rounds.
    TLedgerWriteResult writePending();
    qsizetype pendingCount() const { return qsizetype(m_pending.size()); }

    // The system's rounds, oldest first.
    TLedgerRead<QList<TLedgerRoundSummary>> rounds(const QString& system) const;
    // The tickets of a stored round, in list order.
    TLedgerRead<QList<TLedgerTicket>> tickets(qint64 roundId) const;
    // Removes the system's stored and waiting rounds.
    TLedgerWriteResult deleteRounds(const QString& system);

private:
    void open();
    void close();
    // The file at the path is no longer the one open (deleted or replaced since).
    bool fileReplaced() const;
    QString writeRound(const TLedgerRound& round);

    QString m_path;
    QString m_connection;
    int m_busyTimeoutMs;
    Mode m_mode = Mode::Off;
    QString m_problem;
    std::deque<TLedgerRound> m_pending;
    QByteArray m_fileKey; // what tells the open file from another at the same path
};
