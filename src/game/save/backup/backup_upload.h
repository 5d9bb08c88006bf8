// Sends the save to the server as tagged blocks: in one request when they fit, and otherwise in a transaction.
#pragma once

#include "engine/async/task.h"
#include "game/save/backup/save_server.h"

namespace jorvel {

// Whether the server has stored the whole backup. It stops at the first request that fails.
Task<bool> UploadBackup(SaveServer::Options options);

// What every backup tells the server of the player's progress, and what friends see on the player's card.
Jorvel_App_API::ProgressParam CurrentProgress();
// What another player's card shows of the player, as the connection record's `mFriendsSeenProgress` keeps it.
std::vector<int32_t> FriendsSeenProgress();

// Also sent to ask the server whether the save matches its backup.
Jorvel_App_API::GameDataVerifyParam CurrentVerifyParam();

}  // namespace jorvel
