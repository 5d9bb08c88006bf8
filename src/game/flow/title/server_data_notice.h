// The built-in server, as the game started, made the player's account anew from the save: its database was damaged,
// and set aside for a new one, or did not hold the account; or the database was set aside for its tables, and the new
// one took over what could still be read of it. The title tells the player once what that lost. The mark is a
// preference, so that a game closed before the title showed it tells at the next launch.
#pragma once

#include "engine/async/task.h"

namespace jorvel::ServerDataNotice {

enum class Cause { Damaged = 1, AccountMissing = 2, CarriedOver = 3, CarriedOverWithoutBackup = 4 };

// Called by whoever starts the built-in server, before the title. A mark that has yet to be told keeps its cause.
void Mark(Cause cause);
// Start-up goes to the title while it is marked.
bool IsMarked();
// Marked for a database whose rows were taken over: the transfer code that it issued still opens the account.
bool IsCarriedOver();
// Shows the notice if it is marked, and clears the mark once the player has closed it.
Task<> TellIfMarked();

}  // namespace jorvel::ServerDataNotice
