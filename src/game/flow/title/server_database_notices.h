// What the title tells of the built-in server's database, beside what it lost (ServerDataNotice): that nothing can be
// written where it lies, or that another program holds it, so that the game plays offline, or with a damaged save does
// not go on, at each launch until it can; and once, that it came from a newer version of the game, which keeps it,
// while this one plays with a database of its own.
#pragma once

#include <filesystem>
#include <system_error>

#include "engine/async/task.h"

namespace jorvel::ServerDatabaseNotices {

// Called by whoever starts the built-in server, before the title. The first holds for this run alone, and `place` is
// the file or folder that refused; the second is a preference, so that a game closed before the title told it tells
// it at the next launch.
void MarkUnusable(std::filesystem::path place, std::error_code reason);
void MarkNewer();
void ClearUnusable();
// Start-up goes to the title while either is marked.
bool AnyMarked();
// Whether the built-in server could not start in this run, told of or not: what then fails to reach it is no fault of
// the network's.
bool IsUnusable();
// Whether the title has yet to tell of a newer version's database, beside which the account was made anew.
bool IsNewerMarked();
// Shows what is marked, and clears each mark once the player has closed its popup.
Task<> TellMarked();

}  // namespace jorvel::ServerDatabaseNotices
