// The window's views of the ledger of played rounds and of the statistics.
#include "mainwindow.h"

#include "roundledger.h"

#include <QDialog>

void TMainWindow::showStatistics()
{
    const auto dialog = TRoundLedger::statistics(this, m_state.settings(), m_state.history(),
                                                 m_state.probabilities(), m_state.trainingErrors());
    runDialog(*dialog);
}

void TMainWindow::showPlayedRounds()
{
    if (!m_ledger)
        return;
    const auto dialog = m_ledger->playedRounds(this, m_state.settings(), m_state.history());
    runDialog(*dialog);
}
