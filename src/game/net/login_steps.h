// What follows from a login's answer, whoever made the login.
#pragma once

#include "wire/account_records.h"

namespace jorvel::Jorvel_App_API {

// Notes it when the player has come back after an absence. `previousLogin` is `LatestLoginTime` from before the call.
void NoteComeback(const LoginDevicesResponse& answer, int64_t previousLogin);
// For an answer with `IsNew`: puts the save aside, and starts a fresh one under the new account's ids.
void StartAsNewPlayer(const LoginDevicesResponse& answer);
// Has the schedules fetched again.
void ForgetSchedules();

// The login that a transferred save needs before its action log is posted. Calls `known` once the server has recognised
// the player. One that it takes for new starts afresh, from the title.
void LogInAfterTransfer(std::function<void()> known);

}  // namespace jorvel::Jorvel_App_API
