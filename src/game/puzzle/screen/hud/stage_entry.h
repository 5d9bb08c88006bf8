// The bookkeeping of the start popup when the puzzle itself shows it: for a retry, or for the next stage.
#pragma once

#include "game/actionlog/records/puzzle_records.h"
#include "game/actionlog/records/session_records.h"

namespace jorvel {

struct StagePlayChoice;

namespace StageEntry {

// Takes the heart and the chosen boosters, hands the bonuses and events to the coming play, logs its start, and saves.
void Pay(const StagePlayChoice& choice);

// The steps of that, for the city, which logs a start of its own.
void TakeHeart();
void HandOverBonuses(const StagePlayChoice& choice);
void TakeBoosters();
// In the special mode.
void LogSpecialModeStart(const ActionLog::PuzzleEntry& entry);
// The player closed the popup instead. Nothing is spent.
void Decline();
// Once in a player's life, on leaving the first stage.
void LogFirstPlay(ActionLog::FunnelPlace place);

}  // namespace StageEntry
}  // namespace jorvel
