// A logged error fails the running test, unless the test said that it expects it. A test may also ask for a warning.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/log.h"

namespace jorvel {

// From now to the test's end, errors that contain `text` are allowed, and at least one must come.
void ExpectLoggedError(std::string text);
// At least one warning that contains `text` must come before the test's end.
void ExpectLoggedWarning(std::string text);
// How many records of that level, short of a debug one, the running test has logged so far that contain `text`.
int CountLogged(Log::Level level, std::string_view text);

}  // namespace jorvel
