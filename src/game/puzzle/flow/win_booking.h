// Writes a won stage into the save: the clear, its stars and its rewards, with their log records. Nothing is saved
// here.
//
// A win is booked in two steps. As the board clinches it, the clear is booked at the score so far, with all that a
// first clear grants, so that a close or a crash during the bonus that follows loses none of it. Once the bonus has
// been played out, the win is raised to its final score: it grants only the stars that the bonus adds.
#pragma once

#include "game/actionlog/records/economy_records.h"
#include "game/puzzle/win_paramter.h"

namespace jorvel {

struct MissionHooks;

// Each takes a result with its score and stars so far, and fills in the rest. A best score is queued for the server,
// and not yet sent.
void BookStageWin(WinParamter& result, const MissionHooks& hooks);
void BookSpecialModeWin(WinParamter& result, const MissionHooks& hooks, int nextStageId);
// Each takes a booked result to the final score and stars, which are never less than those booked, and sends what the
// server is owed.
void RaiseStageWin(WinParamter& result, int score, int stars);
void RaiseSpecialModeWin(WinParamter& result, int score, int stars);

// Adds the item, and logs it as coming from the player's current stage.
void GrantStageItem(Define::Item::AnyId item, int count, ActionLog::GainSource source);

}  // namespace jorvel
