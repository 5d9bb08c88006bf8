// The dialog for content that could not be fetched.
#pragma once

#include "engine/async/task.h"

namespace jorvel {

// Ends when the player is ready for another try.
Task<> ShowDownloadFailure();

}  // namespace jorvel
