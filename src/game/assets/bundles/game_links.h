// All that the asset system asks of the game flow and tells the save.
#pragma once

#include <optional>

#include "engine/async/cancellation.h"

namespace jorvel::AssetGameLinks {

// Nothing until the game server's schedules have come.
std::optional<int> ResourceVersion();
bool IsOffline();
// Cancelled when `GameMain` goes.
CancellationToken GameLifetime();

// Sets the player's `CompleteDownloadResource` and saves.
void MarkDownloadComplete();
// Clears it, once the save has been loaded.
void ForgetDownloadOnNextLoad();
// Has the city check its resources when it is next entered.
void RequestCityVerification();

}  // namespace jorvel::AssetGameLinks
