#pragma once

#include "ledger.h"

class TWorkState;

// Closes the state's round with the draw and records it in the ledger with every entry of the list, as
// "Go to next round" does in the window and in tamra-cli; a round with an empty list is not recorded. The
// round is noted in the ledger before the history is saved and confirmed after, so that a program stopped in
// between loses neither. A failed history save throws as TWorkState::closeRound() does and takes the note
// back; the result says what the ledger could not take.
TLedgerWriteResult CloseRoundInLedger(TLedger& ledger, TWorkState& state, const QString& draw);
