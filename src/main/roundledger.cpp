#include "roundledger.h"

#include "core/matchstats.h"
#include "core/workstate.h"
#include "dialogs/dPlayedRounds.h"
#include "dialogs/dStatistics.h"
#include "platform/prompter.h"

#include <QDateTime>
#include <QDialog>
#include <QScopeGuard>

TRoundLedger::TRoundLedger(const QString& dataFolder)
    : m_ledger(std::make_unique<TLedger>(dataFolder + QStringLiteral("tamra.db")))
{
}

TRoundLedger::~TRoundLedger() = default;

TLedgerRound TRoundLedger::MakeRound(const TSystemSettings& settings, const QString& winning,
                                     const QString& ranks, const QString& errorText,
                                     const QStringList& entries)
{
    TLedgerRound round;
    round.system = settings.Name;
    round.guess = settings.Guess;
    round.pool = settings.Pool;
    round.orUp = settings.OrUp;
    round.playedAt = QDateTime::currentDateTime();
    round.winning = winning;
    round.ranks = ranks;
    round.error = errorText;
    round.tickets.reserve(entries.size());
    for (const QString& entry : entries)
        round.tickets.append({entry, CountMatches(entry, winning)});
    return round;
}

void TRoundLedger::closeRound(QWidget* parent, TWorkState& state, const QString& draw)
{
    // A failure to note the round is not shown: the confirmation writes the whole round instead.
    m_ledger->noteRound(
        MakeRound(state.settings(), draw, state.lastProb(), state.errorStatusText(), state.combinations()),
        state.history());
    auto dropNoted = qScopeGuard([this] { m_ledger->dropNotedRound(); });
    state.closeRound(draw);
    dropNoted.dismiss();
    const TLedgerWriteResult written = m_ledger->confirmNotedRound();
    if (written.ok())
        return;
    QString text = written.error;
    if (written.pending > 0)
        text += QStringLiteral("\n\nThe round is kept in memory and written to the ledger at the next chance "
                               "(%1 waiting).")
                    .arg(written.pending);
    TPrompter::instance().error(parent, text);
}

void TRoundLedger::systemLoaded(QWidget* parent, const QString& name, const QStringList& history)
{
    // An unusable ledger has said why at the start.
    if (m_ledger->mode() != TLedger::Mode::ReadWrite)
        return;
    const TLedgerWriteResult settled = m_ledger->settleNotedRounds(name, history);
    if (!settled.ok())
        TPrompter::instance().error(parent, settled.error);
}

void TRoundLedger::systemDeleted(QWidget* parent, const QString& name)
{
    const qint64 rounds = m_ledger->roundCount(name).value;
    if (rounds == 0 && m_ledger->pendingCount() == 0)
        return;
    if (TPrompter::instance().confirmYesNo(
            parent, QStringLiteral("Keep the %1 played rounds of %2 in the ledger?\r\nNo deletes them.")
                        .arg(rounds)
                        .arg(name)))
        return;
    const TLedgerWriteResult deleted = m_ledger->deleteRounds(name);
    if (!deleted.ok())
        TPrompter::instance().error(parent, deleted.error);
}

void TRoundLedger::programEnding(QWidget* parent)
{
    if (m_ledger->pendingCount() == 0)
        return;
    const TLedgerWriteResult written = m_ledger->writePending();
    if (!written.ok())
        TPrompter::instance().error(parent,
                                    written.error + QStringLiteral("\n\n%1 closed rounds could not be "
                                                                   "written to the ledger and are lost.")
                                                        .arg(written.pending));
}

std::unique_ptr<QDialog> TRoundLedger::playedRounds(QWidget* parent, const TSystemSettings& settings,
                                                    const QStringList& history)
{
    // Rounds that waited may go in now, so that the window shows them.
    m_ledger->writePending();
    return std::make_unique<TdlgPlayedRounds>(*m_ledger, settings.Name, history, settings.Guess,
                                              settings.Pool, parent);
}

std::unique_ptr<QDialog> TRoundLedger::statistics(QWidget* parent, const TSystemSettings& settings,
                                                  const QStringList& history,
                                                  const TProbabilityList& probabilities,
                                                  const QList<float>& trainingErrors)
{
    return std::make_unique<TdlgStatistics>(
        TStatisticsInput{history, settings.Guess, settings.Pool, probabilities, trainingErrors}, parent);
}
