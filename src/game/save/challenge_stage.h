// The special mode replays the night stages of the cities that the player has reached, in random order.
#pragma once

#include <functional>
#include <string>

#include "engine/async/task.h"
#include "game/master/master_tables.h"

namespace jorvel {

// Draws a city, and then one of its stages that was not played lately and whose record loads. 0 when there is none.
Task<int> DrawChallengeStage(std::function<decltype(FetchMasterBytes)> fetch = FetchMasterBytes);
// The stage that the special mode offers now: the saved one, or else one drawn, saved and noted among the stages played
// lately. 0 when none can be drawn.
Task<int> EnsureChallengeStage(std::function<decltype(FetchMasterBytes)> fetch = FetchMasterBytes);

}  // namespace jorvel
