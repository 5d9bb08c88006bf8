// A logged error fails the running test, unless the test said that it expects it.
#pragma once

#include <string>

namespace jorvel {

// From now to the test's end, errors that contain `text` are allowed, and at least one must come.
void ExpectLoggedError(std::string text);

}  // namespace jorvel
