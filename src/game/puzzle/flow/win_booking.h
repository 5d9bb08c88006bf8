// Writes a won stage into the save: the clear, its stars and its rewards, with their log records. Nothing is saved
// here.
#pragma once

#include "game/actionlog/records/economy_records.h"
#include "game/puzzle/win_paramter.h"

namespace jorvel {

struct MissionHooks;

// Each takes a result with its score and stars, and fills in the rest.
void BookStageWin(WinParamter& result, const MissionHooks& hooks);
void BookSpecialModeWin(WinParamter& result, const MissionHooks& hooks, int nextStageId);

// Adds the item, and logs it as coming from the player's current stage.
void GrantStageItem(Define::Item::AnyId item, int count, ActionLog::GainSource source);

}  // namespace jorvel
