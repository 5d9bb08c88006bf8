// What the puzzle's tutorials write to the action log, and the present that one of them brings.
#pragma once

#include "engine/async/completion.h"

namespace jorvel {

class FlowPresenter;

namespace TutorialRecords {

void SendTutorialLog(int step, bool sendRequest = true);
// One of each booster of the bar. The result comes when they have flown to it.
Completion<> GrantFirstBoosters(FlowPresenter& presenter);

}  // namespace TutorialRecords
}  // namespace jorvel
