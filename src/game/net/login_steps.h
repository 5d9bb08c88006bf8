// What follows from a login's answer, whoever made the login.
#pragma once

#include "engine/async/task.h"
#include "wire/account_records.h"

namespace jorvel::Jorvel_App_API {

// Notes it when the player has come back after an absence. `previousLogin` is `LatestLoginTime` from before the call.
void NoteComeback(const LoginDevicesResponse& answer, int64_t previousLogin);
// For an answer with `IsNew`: puts the save aside, and starts a fresh one under the new account's ids.
void StartAsNewPlayer(const LoginDevicesResponse& answer);
// For an answer with `IsNew`, `hasLoggedInBefore` as the save stood before the login: true when the save is kept and
// is now the new account's, as it is when it can be read and has logged in before. The server made the account anew,
// having lost the player's, and the title tells the player so once and sends it the backup and the profile. Otherwise
// the save starts afresh; of an account that a transfer code took to another device, the title tells too. Ends once
// the save and the mark are on the disk, so that the login may then be acknowledged.
Task<bool> KeepSaveForNewAccount(const LoginDevicesResponse& answer, bool hasLoggedInBefore);
// The server holds none of what the save took for sent, the backup and the profile, which are owed again until they
// have gone, whatever the span; nor the transfer code that the save was given, unless it came over with the rows that
// could be read of the built-in server's damaged database.
void OweTheServerWhatItLost();
// Owes the backup and the profile again when the server shows other players less than the save last sent it, as a
// server restored from an older copy does.
void CompareWithWhatTheServerShows(const LoginDevicesResponse& answer);
// Has the schedules fetched again.
void ForgetSchedules();

// The login that a transferred save needs before its action log is posted. Calls `known` once the server has recognised
// the player. One that it takes for new starts afresh, from the title.
void LogInAfterTransfer(std::function<void()> known);

}  // namespace jorvel::Jorvel_App_API
