// Inside `ApiRequest`: what becomes of a failed call. A rule of `NetworkErrorData` picks the dialog, if any; then the
// game logs in again, resends, returns to the title or tells the caller.
#pragma once

#include "game/net/open_calls.h"

namespace jorvel::Jorvel_App_API {

// Also while it loads.
bool IsFailureDialogShowing();

// Starts the recovery from the call's last failure.
void showFailedPopup(const CallPtr& call);
// The same a frame later, for a call that failed before its caller had it back.
void waitAndShowFailedPopup(const CallPtr& call);

}  // namespace jorvel::Jorvel_App_API
