#include "roundclose.h"

#include "core/workstate.h"

#include <QScopeGuard>

TLedgerWriteResult CloseRoundInLedger(TLedger& ledger, TWorkState& state, const QString& draw)
{
    const TSystemSettings& settings = state.settings();
    // A round that could not be noted is not lost: the confirmation writes it whole.
    ledger.noteRound(ClosedLedgerRound(settings.Name, settings.Guess, settings.Pool, settings.OrUp, draw,
                                       state.lastProb(), state.errorStatusText(), state.combinations()),
                     state.history());
    auto dropNoted = qScopeGuard([&ledger] { ledger.dropNotedRound(); });
    state.closeRound(draw);
    dropNoted.dismiss();
    return ledger.confirmNotedRound();
}
