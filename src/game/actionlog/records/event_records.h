// Records of to-dos, the night and special modes, and the present carnival.
#pragma once

#include "game/actionlog/records/groups.h"

namespace jorvel::ActionLog {

// The to-do window was opened.
struct ActionLog_ad_todo {
  int64_t total_count = 0;
  int64_t map_id = Current::CityID();
  int64_t stage_type = Current::StageType();
  int64_t ev_id = 0;

  static void Describe(MapFields<ActionLog_ad_todo>& f);
};

// A to-do passed one third or two thirds of its goal.
struct ActionLog_split_todo {
  int64_t todo_type = 0;  // 1 city, 2 daily, 3 beginner or event.
  int64_t num = 0;
  int64_t den = 0;
  int64_t m_ev_id = 0;
  int64_t todo_id = 0;
  int64_t created_date = 0;
  int64_t time_elapsed = 0;

  static void Describe(MapFields<ActionLog_split_todo>& f);
};

// A to-do reached its goal.
struct ActionLog_full_todo {
  int64_t todo_type = 0;  // As in `split_todo`.
  int64_t map_id = Current::CityID();
  int64_t m_ev_id = 0;
  int64_t todo_id = 0;
  int64_t created_date = 0;
  int64_t time_elapsed = 0;
  int64_t full_num = 0;
  int64_t line_num = 0;
  StageGroup stage;

  static void Describe(MapFields<ActionLog_full_todo>& f);
};

// A to-do's reward was taken.
struct ActionLog_clear_todo {
  int64_t todo_type = 0;  // 1 daily, 2 city, 3 event.
  int64_t map_id = Current::CityID();
  int64_t m_ev_id = 0;
  int64_t todo_id = 0;
  int64_t time_elapsed = 0;
  int64_t clear_num = 0;
  StageGroup stage;

  static void Describe(MapFields<ActionLog_clear_todo>& f);
};

// A city was entered by night.
struct ActionLog_ad_night {
  int64_t total_count = 0;
  int64_t day_id = 0;  // The city shown before.
  int64_t night_id = 0;
  int64_t misshon_rem = 0;
  int64_t misshon_cleared = 0;
  int64_t daymap_cleared = 0;
  int64_t daystars_rem = 0;
  int64_t daystars_got = 0;

  static void Describe(MapFields<ActionLog_ad_night>& f);
};

// The special mode was entered.
struct ActionLog_ad_jorvel {
  int64_t total_count = 0;
  int64_t allmisshon_cleared = 0;
  int64_t allstars_got = 0;
  int64_t icon_rem = 0;
  int64_t total_trunk_count = 0;

  static void Describe(MapFields<ActionLog_ad_jorvel>& f);
};

using ActionLog_jorvel_ranking = RankingGroup;

struct ActionLog_reward_gets_carnival {
  int64_t type = 0;  // 0 for the player's own points, 1 for the friends'.
  int64_t reward_id = 0;
  int64_t point_mine = 0;
  int64_t point_friend = 0;
  int64_t friends = 0;
  NullableString pc_ev_id;
  int64_t ev_id = 0;
  int64_t total_play = 0;

  static void Describe(MapFields<ActionLog_reward_gets_carnival>& f);
};

struct ActionLog_point_gets_carnival {
  int64_t type = 0;  // 0 won by the player, 1 by a friend.
  int64_t points_get = 0;
  int64_t points_get_box = 0;
  int64_t points_get_1st = 0;
  int64_t points_get_up = 0;
  int64_t points_before = 0;
  int64_t points_after = 0;
  NullableString _friend_id;
  NullableString pc_ev_id;
  int64_t ev_id = 0;
  int64_t stage_type = Current::StageType();
  int64_t stage_id = Current::StageID();
  double bonus_chance = 0;
  double bonus_1st = 0;
  double point_up = 0;

  static void Describe(MapFields<ActionLog_point_gets_carnival>& f);
};

struct ActionLog_point_up {
  int64_t result = 0;  // 1 bought.
  int64_t points_get_before = 0;
  int64_t points_get_after = 0;
  int64_t points_get_box = 0;
  int64_t points_get_1st = 0;
  double bonus_chance = 0;
  double bonus_1st = 0;
  double point_up = 0;
  NullableString play_id = Current::PlayID();
  StageGroup stage;
  NullableString pc_ev_id;
  int64_t booster_effect_type = Current::BoostRushWinCount();
  NullableString camp_category = Current::CampCategories();
  int64_t charge_rank = Current::ChargeRank();
  double charge_value = Current::ChargeValue();
  int64_t arppu_rank = Current::ArppuRank();

  static void Describe(MapFields<ActionLog_point_up>& f);
};

}  // namespace jorvel::ActionLog
