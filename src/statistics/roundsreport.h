#pragma once

#include "ledger/ledger.h"

#include <QByteArray>
#include <QList>

// A played round with its tickets, as the reports of the ledger write it.
struct TPlayedRound
{
    TLedgerRoundSummary round;
    QList<TLedgerTicket> tickets;
};

// Matched numbers the round's tickets get by chance.
double RoundByChance(const TLedgerRoundSummary& round);
// "yyyy-MM-dd HH:mm:ss" in local time, as the windows show it.
QString RoundPlayedAtText(const TLedgerRoundSummary& round);

// The rounds as CSV, a line a round; with tickets, a line a ticket with its round's date and draw.
QByteArray PlayedRoundsCsv(const QList<TPlayedRound>& rounds, bool withTickets);
