// What the puzzle's tutorials write to the action log, and the present that one of them brings.
#pragma once

#include "engine/async/completion.h"
#include "game/actionlog/records/session_records.h"

namespace jorvel {

class FlowPresenter;

namespace TutorialRecords {

// The tutorial record tells where the player is; its step record goes with the puzzle's place unless the caller's
// screen reports another.
void SendTutorialLog(int step, bool sendRequest = true,
                     ActionLog::FunnelPlace stepPlace = ActionLog::FunnelPlace::Puzzle);
// One of each booster of the bar. The result comes when they have flown to it.
Completion<> GrantFirstBoosters(FlowPresenter& presenter);

}  // namespace TutorialRecords
}  // namespace jorvel
