// The way back to the title, for when the server cannot be played on.
#pragma once

namespace jorvel {

// Fades to black and reboots.
void ReturnToTitle();
// The same, after forgetting the open calls and unloading the running state.
void AbandonStateForTitle();

}  // namespace jorvel
