// The window's views of the ledger of played rounds and of the statistics.
#include "fmain.h"

#include "roundledger.h"

#include <QDialog>

void TMainForm::ShowStatisticsExecute()
{
    const auto dialog = TRoundLedger::statistics(this, m_state.settings(), m_state.history(),
                                                 m_state.probabilities(), m_state.trainingErrors());
    runDialog(*dialog);
}

void TMainForm::PlayedRoundsExecute()
{
    if (!m_ledger)
        return;
    const auto dialog = m_ledger->playedRounds(this, m_state.settings(), m_state.history());
    runDialog(*dialog);
}
