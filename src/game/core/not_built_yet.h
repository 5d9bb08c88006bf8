// Marks a call into something that the game does not have yet. It warns, and the caller carries on.
#pragma once

#include <string_view>

#include "engine/base/log.h"

namespace jorvel {

inline void NotBuiltYet(std::string_view what) { Log::Warning("Not built yet: {}", what); }

}  // namespace jorvel
