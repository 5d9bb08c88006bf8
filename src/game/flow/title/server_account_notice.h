// What the server said of the account that the title tells the player once. A server that the game does not run,
// answering a login as a new account, no longer knew the player: its database emptied or replaced, or restored from
// before the account. The save that could be read was kept and became the new account's. Or the account went to
// another device with a transfer code, and this device starts over. Or the server, put back to its copy, gave the
// account that the player had before, whose ids the save took again. Or it gave this installation another player's
// account, and the save went to a new account beside it. Or the server held the account further on than the save
// (another copy of the game played it, or the game closed before its files followed a backup), and its game came from
// the server. The mark is a preference, so that a game closed before the title showed it tells at the next launch.
#pragma once

#include <string_view>

#include "engine/async/task.h"

namespace jorvel::ServerAccountNotice {

enum class Cause { Lost = 1, TransferredAway = 2, Restored = 3, KeptApart = 4, FurtherElsewhere = 5 };

// A mark that has yet to be told keeps its cause, but for a new account's, which the former one coming back replaces.
// A new account's names its support ID: a save that never took it (a cut came first, and the server then gave the
// former account back) is told nothing of it.
void Mark(Cause cause, std::string_view newSupportId = {});
// Start-up goes to the title while any is marked.
bool IsMarked();
// The save is kept for an account that lacks its backup and profile, which it owes them.
bool OwesTheServer();
// Shows the notice if it is marked, and clears the mark once the player has closed it; not before a login of this run
// has given the save the ids that it names, the mark staying for the title's own login.
Task<> TellIfMarked();

}  // namespace jorvel::ServerAccountNotice
