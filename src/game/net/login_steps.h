// What follows from a login's answer, whoever made the login.
#pragma once

#include "engine/async/task.h"
#include "wire/account_records.h"

namespace jorvel::Jorvel_App_API {

// Whose account the last login of this run gave the installation, beside the save's player. The server says which
// account an installation has; the save only remembers which it had.
enum class AccountStanding {
  // The save's player's, or no login has been answered yet.
  Own,
  // Another player's: a copy of this data folder received a transfer, a transfer was cut after the server handed the
  // account over, or the server was put back to a copy from before a transfer. Neither is played under the other's
  // ids, and the save is never sent over that account's backup.
  AnotherPlayers,
  // The save's own, but the server shows more of the player than the save holds and last sent: another installation,
  // as a copy of this folder, has played it further, or a backup reached the server before a close let the files
  // follow. The save's older backup must not go over the newer one.
  ServerAhead,
};

// Runs first on every login's answer. A known player's account that the save's player had before, as a server put
// back to its copy of the database answers, becomes the save's again: the save takes its ids, owes it the backup and
// the profile, and the title tells the player the ids once.
void HearWhoseAccount(const LoginDevicesResponse& answer);
// As the last login of this run left it, and the save stands now.
AccountStanding StandingOfTheSave();
// For a save whose records could not be loaded whole, as a damaged save's, of that support ID and those its player had
// before: the last login of this run gave another player's account, whose backup is that player's game.
bool GaveAnotherPlayersAccount(const std::string& saveSupportId, const std::vector<std::string>& formerSupportIds);
// A login of this run has answered, and the save holds the ids of the account that it gave: what names them to the
// player names those that the server holds.
bool TheSaveHoldsTheServersIds();
// The save's player had an account of that support ID before the present one.
void RememberFormerAccount(const std::string& supportId);
// For a backup of the account that the last login gave, just installed in place of the save: the save takes that
// account's ids, which a backup of another player's save may not hold, and what the server shows of the player, which
// that backup set, as what it last sent.
void TakeTheServersAccount();
// The server has moved this run's session to the account that the save now holds, as a transfer's finish does.
void SessionHandedOverToTheSave();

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
// server restored from an older copy does. Not for another player's account, nor one that the server shows further on
// than the save: their backups stay.
void CompareWithWhatTheServerShows(const LoginDevicesResponse& answer);
// Has the schedules fetched again.
void ForgetSchedules();

// The login that a transferred save needs before its action log is posted. Calls `known` once the server has recognised
// the player. One that it takes for new starts afresh, from the title.
void LogInAfterTransfer(std::function<void()> known);

}  // namespace jorvel::Jorvel_App_API
