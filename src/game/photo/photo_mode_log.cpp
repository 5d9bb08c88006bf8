/*
 * Builds the photograph's log records from the saved player state and sends them, where `saveType`
 * decides whether they are posted now or left for later.
 */
#include "game/photo/photo_mode_log.h"

#include "game/actionlog/action_log_manager.h"
#include "game/actionlog/records/social_records.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"

namespace jorvel {

void SendPhotoModeLog(PhotoModeSaveType saveType, int frame) {
  const Data::User::Player& player = ThePlayer();
  // The count after the shot: a film count of 4 here is logged as 5 before and 4 after.
  const int film = TheSave().mItem->FilmCount();
  const auto record = [&](int hiddenId) {
    return ActionLog::ActionLog_photo_mode{
        .count = TheSave().mActionLogSaves->mTakePhotoNum,
        .map_id = player.mCurrentCityID,
        .stage_type = ActionLogManager::GetNowStageTypeForToDo(),
        .save_type = static_cast<int32_t>(saveType),
        .flame = frame,
        .film_used = 1,
        .num_before = film + 1,
        .num_after = film,
        .hidden_id = hiddenId,
        .hap_id = player.mHapID,
        .hap_par = player.mHapRate,
        .hap_oc = static_cast<int64_t>(player.mPhotoResult),
    };
  };
  const bool post = saveType != PhotoModeSaveType::Share;
  // With no partner caught, one record with hidden id 0 stands for the photograph.
  if (player.mHiddenCharaIDarray.empty()) {
    ActionLogManager::Send_photo_mode(record(0), post);
    return;
  }
  // Each record is added without a post, so that several partners cost a single `SendStack`.
  for (const int32_t id : player.mHiddenCharaIDarray) ActionLogManager::Send_photo_mode(record(id), false);
  if (post) ActionLogManager::SendStack();
}

}  // namespace jorvel
