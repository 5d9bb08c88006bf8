// A transfer onto this device, kept beside the save from before the server is asked to hand the account over until
// the transferred save is installed. Whatever cuts it, the device then holds either its own player, with the account
// still its own, or the transferred one, whose old device has lost it: the next launch finishes what is left before
// play, or undoes it.
#pragma once

#include "engine/async/task.h"
#include "wire/backup_records.h"

namespace jorvel {

struct PendingTransfer {
  Jorvel_App_API::RestoreFinishRequest finish;
  // This device's own player, for the action log.
  std::string ownSupportId;
  // The backup that the transfer brings, as the server sent it.
  std::vector<Jorvel_App_API::GameData> blocks;
  // The save and the album are the transferred ones: only the photographs of the album that they replaced are left.
  bool installed = false;
  // The transferred player played on another system, which the end of the transfer tells of.
  bool fromAnotherSystem = false;

  static void Describe(MapFields<PendingTransfer>& f);
};

enum class TransferEnd {
  // The account and the save are this device's now.
  Done,
  // The server would not hand the account over: the device keeps its own player, and nothing is pending.
  Undone,
  // The server did not answer, or the disk refused the save: it is still pending.
  Pending,
  // The server handed the account over, but what the device kept of the transfer can no longer be installed: the
  // title finishes it from the server's backup of the account.
  KeptFileLost,
};

bool HasPendingTransfer();
// False when the disk refused it; nothing is pending then.
bool KeepPendingTransfer(const PendingTransfer& transfer);

// Asks the server to hand the account over, unless it has, installs the backup and tells the player that it is done.
// The server takes the request twice as once.
Task<TransferEnd> FinishTransfer(PendingTransfer transfer);
// At a launch, before play, once logged in: finishes or undoes the transfer that a cut left, and tells how it went;
// while the server does not answer or the disk refuses, the player is told and it is tried again. True once it is
// done: the live save is the transferred one. When what was kept of it cannot be read, the login says whether the
// server handed the account over, and then the transfer is finished from the server's backup of it.
Task<bool> SettlePendingTransfer();

}  // namespace jorvel
