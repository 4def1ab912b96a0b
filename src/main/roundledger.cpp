#include "roundledger.h"

#include "dialogs/playedroundswindow.h"
#include "dialogs/statisticswindow.h"
#include "platform/prompter.h"

#include <QDialog>

TRoundLedger::TRoundLedger(const QString& dataFolder)
    : m_ledger(std::make_unique<TLedger>(LedgerFilePath(dataFolder)))
{
}

TRoundLedger::~TRoundLedger() = default;

TLedgerRound TRoundLedger::makeRound(const TSystemSettings& settings, const QString& winning,
                                     const QString& ranks, const QString& errorText,
                                     const QStringList& entries)
{
    return ClosedLedgerRound(settings.Name, settings.Guess, settings.Pool, settings.OrUp, winning, ranks,
                             errorText, entries);
}

void TRoundLedger::recordRound(QWidget* parent, const TSystemSettings& settings, const QString& winning,
                               const QString& ranks, const QString& errorText, const QStringList& entries)
{
    const TLedgerWriteResult written =
        m_ledger->record(makeRound(settings, winning, ranks, errorText, entries));
    if (!written.ok())
        TPrompter::instance().error(
            parent,
            written.error + QStringLiteral("\n\nThe round is kept in memory and written to the ledger at "
                                           "the next chance (%1 waiting).")
                                .arg(written.pending));
}

void TRoundLedger::systemDeleted(QWidget* parent, const QString& name)
{
    const auto rounds = m_ledger->rounds(name);
    if (rounds.value.isEmpty() && m_ledger->pendingCount() == 0)
        return;
    if (TPrompter::instance().confirmYesNo(
            parent,
            QStringLiteral("Keep the %1 played rounds of %2 in the ledger?\r\nNo deletes them.")
                .arg(rounds.value.size())
                .arg(name),
            TAnswer::Yes))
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
    return std::make_unique<TPlayedRoundsWindow>(*m_ledger, settings.Name, history, settings.Guess,
                                                 settings.Pool, parent);
}

std::unique_ptr<QDialog> TRoundLedger::statistics(QWidget* parent, const TSystemSettings& settings,
                                                  const QStringList& history,
                                                  const TProbabilityList& probabilities,
                                                  const QList<float>& trainingErrors)
{
    return std::make_unique<TStatisticsWindow>(
        TStatisticsInput{history, settings.Guess, settings.Pool, probabilities, trainingErrors}, parent);
}
