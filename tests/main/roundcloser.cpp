// Closes a round of the data folder's system as "Go to next round" does, and is killed the moment the
// history is saved, before anything after it runs: the program killed between the two files.
//
//     roundcloser SYSTEM DRAW TICKET...

#include "common/scriptedprompter.h"
#include "core/workstate.h"
#include "main/roundledger.h"
#include "platform/datafolder.h"

#include <QApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: roundcloser SYSTEM DRAW TICKET...\n");
        return 2;
    }
    TScriptedPrompter prompter;
    TWorkState state;
    state.startWorkspace(DataFolder());
    state.loadSystem(arguments.at(1));
    TRoundLedger ledger(state.dataFolder());
    ledger.systemLoaded(nullptr, arguments.at(1), state.history());
    state.appendCombinations(arguments.mid(3));
    QObject::connect(&state, &TWorkState::roundClosing, [] { std::raise(SIGKILL); });
    ledger.closeRound(nullptr, state, arguments.at(2));
    std::fprintf(stderr, "the round closed without the kill: %s\n", qPrintable(prompter.errors.join('\n')));
    return 1;
}
