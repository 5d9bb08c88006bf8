/*
 * Lays out the keys of the records that follow a play from its start, through boosters and
 * continues, to its finish. The keys that the start and finish kinds share sit in `PuzzleEntry`
 * and `PuzzleOutcome`, which those records flatten, so a key added to a group appears in each
 * record that holds it. `play_id` ties the records together. It is read from `Current` when a
 * record is constructed, so a record built late carries whatever id is current by then.
 */
#include "game/actionlog/records/puzzle_records.h"

namespace jorvel::ActionLog {

void PuzzleEntry::Describe(MapFields<PuzzleEntry>& f) {
  f("stamina_effect_type", &PuzzleEntry::stamina_effect_type);
  f("advert_bonus", &PuzzleEntry::advert_bonus);
  f("booster_effect_type", &PuzzleEntry::booster_effect_type);
  f("camp_category", &PuzzleEntry::camp_category);
  f("after_stamina", &PuzzleEntry::after_stamina);
  f("cost_stamina", &PuzzleEntry::cost_stamina);
}

void PuzzleOutcome::Describe(MapFields<PuzzleOutcome>& f) {
  f("result", &PuzzleOutcome::result);
  f("use_booster", &PuzzleOutcome::use_booster);
  f("bonus_skip", &PuzzleOutcome::bonus_skip);
  f("count_next", &PuzzleOutcome::count_next);
  // `PuzzleEntry` has this key too, so a record that flattened both groups would register
  // `camp_category` twice.
  f("camp_category", &PuzzleOutcome::camp_category);
  f("score", &PuzzleOutcome::score);
  f("stars", &PuzzleOutcome::stars);
  f("moves", &PuzzleOutcome::moves);
  f("play_time", &PuzzleOutcome::play_time);
  f("max_stars", &PuzzleOutcome::max_stars);
  f("drops_num", &PuzzleOutcome::drops_num);
  f("continue_cnt", &PuzzleOutcome::continue_cnt);
  f("stamina", &PuzzleOutcome::stamina);
  f("total_play_cnt", &PuzzleOutcome::total_play_cnt);
  f("stats_play_cnt", &PuzzleOutcome::stats_play_cnt);
  f("stats_lose_cnt", &PuzzleOutcome::stats_lose_cnt);
  f("seed", &PuzzleOutcome::seed);
  f("buff", &PuzzleOutcome::buff);
}

// Serves both `ActionLog_puzzle_starts` and `ActionLog_puzzle_starts_ev`. They are aliases of one
// type, so code can't tell the two kinds apart by type, and a key added here goes into both.
void PuzzleStart::Describe(MapFields<PuzzleStart>& f) {
  f("play_id", &PuzzleStart::play_id);
  f.Flatten(&PuzzleStart::stage);
  f.Flatten(&PuzzleStart::entry);
}

void ActionLog_puzzle_starts_r::Describe(MapFields<ActionLog_puzzle_starts_r>& f) {
  f("play_id", &ActionLog_puzzle_starts_r::play_id);
  f.Flatten(&ActionLog_puzzle_starts_r::stage);
  f("stage_num", &ActionLog_puzzle_starts_r::stage_num);
  f("icon_rem", &ActionLog_puzzle_starts_r::icon_rem);
  f("play_alt", &ActionLog_puzzle_starts_r::play_alt);
  f.Flatten(&ActionLog_puzzle_starts_r::entry);
  f.Flatten(&ActionLog_puzzle_starts_r::ranking);
}

void PuzzleFinish::Describe(MapFields<PuzzleFinish>& f) {
  f("play_id", &PuzzleFinish::play_id);
  f.Flatten(&PuzzleFinish::stage);
  f.Flatten(&PuzzleFinish::outcome);
  f("act", &PuzzleFinish::act);
}

// Has no `icon_rem` or `play_alt`, unlike the start record; a reader who needs them with the
// result has to join the two by `play_id`.
void ActionLog_puzzle_finishes_r::Describe(MapFields<ActionLog_puzzle_finishes_r>& f) {
  f("play_id", &ActionLog_puzzle_finishes_r::play_id);
  f.Flatten(&ActionLog_puzzle_finishes_r::stage);
  f("stage_num", &ActionLog_puzzle_finishes_r::stage_num);
  f.Flatten(&ActionLog_puzzle_finishes_r::outcome);
  f.Flatten(&ActionLog_puzzle_finishes_r::ranking);
  f("act", &ActionLog_puzzle_finishes_r::act);
}

void ActionLog_continues::Describe(MapFields<ActionLog_continues>& f) {
  f("play_id", &ActionLog_continues::play_id);
  f.Flatten(&ActionLog_continues::stage);
  // This key and the next two also stand in `PuzzleEntry`. Flattening that group instead would
  // bring in `stamina_effect_type`, `after_stamina` and `cost_stamina` as well.
  f("advert_bonus", &ActionLog_continues::advert_bonus);
  f("booster_effect_type", &ActionLog_continues::booster_effect_type);
  f("camp_category", &ActionLog_continues::camp_category);
  f("continue_cnt", &ActionLog_continues::continue_cnt);
  f("total_continue_cnt", &ActionLog_continues::total_continue_cnt);
}

void ActionLog_use_boosters::Describe(MapFields<ActionLog_use_boosters>& f) {
  f("play_id", &ActionLog_use_boosters::play_id);
  f("item_id", &ActionLog_use_boosters::item_id);
  f.Flatten(&ActionLog_use_boosters::stage);
  f("advert_bonus", &ActionLog_use_boosters::advert_bonus);
  f("booster_effect_type", &ActionLog_use_boosters::booster_effect_type);
  f("camp_category", &ActionLog_use_boosters::camp_category);
  f("use_moves", &ActionLog_use_boosters::use_moves);
  f("use_time", &ActionLog_use_boosters::use_time);
  // A number here, but text under the same key in `PuzzleOutcome`, so a reader must know the kind
  // of record before taking the value.
  f("use_booster", &ActionLog_use_boosters::use_booster);
}

}  // namespace jorvel::ActionLog
