// The built-in server found its database damaged as the game started, set it aside and made a new one, into which the
// save brought the player's account back. The title tells the player once what that lost. The mark is a preference, so
// that a game closed before the title showed it tells at the next launch.
#pragma once

#include "engine/async/task.h"

namespace jorvel::ServerDataNotice {

// Called by whoever starts the built-in server, before the title.
void Mark();
// Start-up goes to the title while it is marked.
bool IsMarked();
// Shows the notice if it is marked, and clears the mark once the player has closed it.
Task<> TellIfMarked();

}  // namespace jorvel::ServerDataNotice
