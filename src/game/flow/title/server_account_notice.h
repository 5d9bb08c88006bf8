// A server that the game does not run, answering a login as a new account, no longer knew the player: its database
// emptied or replaced, or restored from before the account. The save that could be read was kept and became the new
// account's, and the title tells the player once what the server lost. Or the account went to another device with a
// transfer code, and this device starts over: the title tells that too. The mark is a preference, so that a game
// closed before the title showed it tells at the next launch.
#pragma once

#include "engine/async/task.h"

namespace jorvel::ServerAccountNotice {

enum class Cause { Lost = 1, TransferredAway = 2 };

// A mark that has yet to be told keeps its cause.
void Mark(Cause cause);
// Start-up goes to the title while either is marked.
bool IsMarked();
// The save was kept for a new account, which it owes its backup and profile.
bool IsLostMarked();
// Shows the notice if it is marked, and clears the mark once the player has closed it.
Task<> TellIfMarked();

}  // namespace jorvel::ServerAccountNotice
