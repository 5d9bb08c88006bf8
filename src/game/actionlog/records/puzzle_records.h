// Records of playing a stage. Those of one play carry the same `play_id`; the `_r` kinds are the special mode's.
#pragma once

#include "game/actionlog/records/groups.h"

namespace jorvel::ActionLog {

// What a play costs, and what the player takes into it.
struct PuzzleEntry {
  int64_t stamina_effect_type = 0;  // 1 while lives are infinite.
  int64_t advert_bonus = 0;         // 3 after the video before the stage.
  int64_t booster_effect_type = Current::BoostRushWinCount();
  NullableString camp_category = Current::CampCategories();
  int64_t after_stamina = 0;
  int64_t cost_stamina = 0;

  static void Describe(MapFields<PuzzleEntry>& f);
};

// How a play went.
struct PuzzleOutcome {
  int64_t result = 0;          // 1 for a win, else the kind of loss.
  NullableString use_booster;  // From `CreateParamterPuzzleUseItems`.
  int64_t bonus_skip = 0;
  int64_t count_next = 0;
  NullableString camp_category = Current::CampCategories();
  int64_t score = 0;
  int64_t stars = 0;
  int64_t moves = 0;  // Those left.
  int64_t play_time = 0;
  int64_t max_stars = 0;
  int64_t drops_num = 0;
  int64_t continue_cnt = 0;
  int64_t stamina = 0;
  int64_t total_play_cnt = 0;
  int64_t stats_play_cnt = 0;
  int64_t stats_lose_cnt = 0;
  int64_t seed = 0;
  NullableString buff;  // From `CreateParamterPuzzleBuffs`.

  static void Describe(MapFields<PuzzleOutcome>& f);
};

struct PuzzleStart {
  NullableString play_id = Current::PlayID();
  StageGroup stage;
  PuzzleEntry entry;

  static void Describe(MapFields<PuzzleStart>& f);
};
using ActionLog_puzzle_starts = PuzzleStart;
using ActionLog_puzzle_starts_ev = PuzzleStart;

struct ActionLog_puzzle_starts_r {
  NullableString play_id = Current::PlayID();
  StageGroup stage;
  int64_t stage_num = 0;
  int64_t icon_rem = 0;  // Player icons that the mode has left to give.
  int64_t play_alt = 0;  // Plays since it ran out of them.
  PuzzleEntry entry;
  RankingGroup ranking;

  static void Describe(MapFields<ActionLog_puzzle_starts_r>& f);
};

struct PuzzleFinish {
  NullableString play_id = Current::PlayID();
  StageGroup stage;
  PuzzleOutcome outcome;
  NullableString act;  // From `CreateParamterPuzzleAct`.

  static void Describe(MapFields<PuzzleFinish>& f);
};
using ActionLog_puzzle_finishes = PuzzleFinish;
using ActionLog_puzzle_finishes_ev = PuzzleFinish;

struct ActionLog_puzzle_finishes_r {
  NullableString play_id = Current::PlayID();
  StageGroup stage;
  int64_t stage_num = 0;
  PuzzleOutcome outcome;
  RankingGroup ranking;
  NullableString act;

  static void Describe(MapFields<ActionLog_puzzle_finishes_r>& f);
};

struct ActionLog_continues {
  NullableString play_id = Current::PlayID();
  StageGroup stage;
  int64_t advert_bonus = 0;
  int64_t booster_effect_type = Current::BoostRushWinCount();
  NullableString camp_category = Current::CampCategories();
  int64_t continue_cnt = 0;
  int64_t total_continue_cnt = 0;

  static void Describe(MapFields<ActionLog_continues>& f);
};

struct ActionLog_use_boosters {
  NullableString play_id = Current::PlayID();
  int64_t item_id = 0;
  StageGroup stage;
  int64_t advert_bonus = 0;
  int64_t booster_effect_type = Current::BoostRushWinCount();
  NullableString camp_category = Current::CampCategories();
  int64_t use_moves = 0;
  int64_t use_time = 0;
  int64_t use_booster = 0;

  static void Describe(MapFields<ActionLog_use_boosters>& f);
};

}  // namespace jorvel::ActionLog
