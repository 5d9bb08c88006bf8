// The special mode replays the night stages of the cities that the player has reached, in random order.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/async/task.h"
#include "engine/base/bytes.h"

namespace jorvel {

// Hands over the bytes of a data asset, or nothing. Empty: the master tables' own fetch.
using FetchDataBytes =
    std::function<void(const std::string& address, const std::function<void(std::optional<ByteSpan>)>& done)>;

// Draws a city, and then one of its stages that was not played lately and whose record loads. 0 when there is none.
Task<int> DrawChallengeStage(FetchDataBytes fetch = {});
// The stage that the special mode offers now: the saved one, or else one drawn, saved and noted among the stages played
// lately. 0 when none can be drawn.
Task<int> EnsureChallengeStage(FetchDataBytes fetch = {});

}  // namespace jorvel
