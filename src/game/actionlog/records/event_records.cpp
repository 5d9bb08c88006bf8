#include "game/actionlog/records/event_records.h"

namespace jorvel::ActionLog {

void ActionLog_ad_todo::Describe(MapFields<ActionLog_ad_todo>& f) {
  f("total_count", &ActionLog_ad_todo::total_count);
  f("map_id", &ActionLog_ad_todo::map_id);
  // Named singly because this record has no stage_id; flattening a StageGroup would add that key.
  f("stage_type", &ActionLog_ad_todo::stage_type);
  f("ev_id", &ActionLog_ad_todo::ev_id);
}

void ActionLog_split_todo::Describe(MapFields<ActionLog_split_todo>& f) {
  // The numbering is shared with full_todo but not with clear_todo. A daily to-do is 2 here and
  // when it is full, yet 1 when its reward is taken.
  f("todo_type", &ActionLog_split_todo::todo_type);
  f("num", &ActionLog_split_todo::num);
  f("den", &ActionLog_split_todo::den);
  f("m_ev_id", &ActionLog_split_todo::m_ev_id);
  f("todo_id", &ActionLog_split_todo::todo_id);
  f("created_date", &ActionLog_split_todo::created_date);
  f("time_elapsed", &ActionLog_split_todo::time_elapsed);
}

void ActionLog_full_todo::Describe(MapFields<ActionLog_full_todo>& f) {
  f("todo_type", &ActionLog_full_todo::todo_type);
  f("map_id", &ActionLog_full_todo::map_id);
  f("m_ev_id", &ActionLog_full_todo::m_ev_id);
  f("todo_id", &ActionLog_full_todo::todo_id);
  f("created_date", &ActionLog_full_todo::created_date);
  f("time_elapsed", &ActionLog_full_todo::time_elapsed);
  f("full_num", &ActionLog_full_todo::full_num);
  f("line_num", &ActionLog_full_todo::line_num);
  // Brings in stage_type, ev_id and stage_id. The ev_id from the group is a separate key from
  // m_ev_id above.
  f.Flatten(&ActionLog_full_todo::stage);
}

void ActionLog_clear_todo::Describe(MapFields<ActionLog_clear_todo>& f) {
  // Translate this code before matching a cleared to-do with its earlier records: 1 is daily and 2
  // is city here, the other way round from split_todo and full_todo.
  f("todo_type", &ActionLog_clear_todo::todo_type);
  f("map_id", &ActionLog_clear_todo::map_id);
  f("m_ev_id", &ActionLog_clear_todo::m_ev_id);
  f("todo_id", &ActionLog_clear_todo::todo_id);
  f("time_elapsed", &ActionLog_clear_todo::time_elapsed);
  f("clear_num", &ActionLog_clear_todo::clear_num);
  f.Flatten(&ActionLog_clear_todo::stage);
}

// No member defaults from Current, so a count the sender leaves out is logged as 0 and looks the
// same as a true zero.
void ActionLog_ad_night::Describe(MapFields<ActionLog_ad_night>& f) {
  f("total_count", &ActionLog_ad_night::total_count);
  f("day_id", &ActionLog_ad_night::day_id);
  f("night_id", &ActionLog_ad_night::night_id);
  f("misshon_rem", &ActionLog_ad_night::misshon_rem);
  f("misshon_cleared", &ActionLog_ad_night::misshon_cleared);
  f("daymap_cleared", &ActionLog_ad_night::daymap_cleared);
  f("daystars_rem", &ActionLog_ad_night::daystars_rem);
  f("daystars_got", &ActionLog_ad_night::daystars_got);
}

void ActionLog_ad_jorvel::Describe(MapFields<ActionLog_ad_jorvel>& f) {
  f("total_count", &ActionLog_ad_jorvel::total_count);
  f("allmisshon_cleared", &ActionLog_ad_jorvel::allmisshon_cleared);
  f("allstars_got", &ActionLog_ad_jorvel::allstars_got);
  f("icon_rem", &ActionLog_ad_jorvel::icon_rem);
  f("total_trunk_count", &ActionLog_ad_jorvel::total_trunk_count);
}

void ActionLog_reward_gets_carnival::Describe(MapFields<ActionLog_reward_gets_carnival>& f) {
  f("type", &ActionLog_reward_gets_carnival::type);
  f("reward_id", &ActionLog_reward_gets_carnival::reward_id);
  f("point_mine", &ActionLog_reward_gets_carnival::point_mine);
  f("point_friend", &ActionLog_reward_gets_carnival::point_friend);
  f("friends", &ActionLog_reward_gets_carnival::friends);
  // A string, while ev_id below is a number, so the two identifiers are not interchangeable.
  f("pc_ev_id", &ActionLog_reward_gets_carnival::pc_ev_id);
  f("ev_id", &ActionLog_reward_gets_carnival::ev_id);
  f("total_play", &ActionLog_reward_gets_carnival::total_play);
}

void ActionLog_point_gets_carnival::Describe(MapFields<ActionLog_point_gets_carnival>& f) {
  f("type", &ActionLog_point_gets_carnival::type);
  f("points_get", &ActionLog_point_gets_carnival::points_get);
  f("points_get_box", &ActionLog_point_gets_carnival::points_get_box);
  f("points_get_1st", &ActionLog_point_gets_carnival::points_get_1st);
  f("points_get_up", &ActionLog_point_gets_carnival::points_get_up);
  f("points_before", &ActionLog_point_gets_carnival::points_before);
  f("points_after", &ActionLog_point_gets_carnival::points_after);
  // The leading underscore is part of the key, and a reader of the log must use it too.
  f("_friend_id", &ActionLog_point_gets_carnival::_friend_id);
  f("pc_ev_id", &ActionLog_point_gets_carnival::pc_ev_id);
  f("ev_id", &ActionLog_point_gets_carnival::ev_id);
  f("stage_type", &ActionLog_point_gets_carnival::stage_type);
  f("stage_id", &ActionLog_point_gets_carnival::stage_id);
  f("bonus_chance", &ActionLog_point_gets_carnival::bonus_chance);
  f("bonus_1st", &ActionLog_point_gets_carnival::bonus_1st);
  f("point_up", &ActionLog_point_gets_carnival::point_up);
}

void ActionLog_point_up::Describe(MapFields<ActionLog_point_up>& f) {
  // Only 1 marks a purchase, so the default of 0 leaves the offer recorded as not bought.
  f("result", &ActionLog_point_up::result);
  // Not the same key as points_before in point_gets_carnival, so the two records cannot be read
  // with one set of names.
  f("points_get_before", &ActionLog_point_up::points_get_before);
  f("points_get_after", &ActionLog_point_up::points_get_after);
  f("points_get_box", &ActionLog_point_up::points_get_box);
  f("points_get_1st", &ActionLog_point_up::points_get_1st);
  f("bonus_chance", &ActionLog_point_up::bonus_chance);
  f("bonus_1st", &ActionLog_point_up::bonus_1st);
  f("point_up", &ActionLog_point_up::point_up);
  f("play_id", &ActionLog_point_up::play_id);
  // Supplies this record's ev_id as well as its stage, which is why only pc_ev_id is named
  // separately.
  f.Flatten(&ActionLog_point_up::stage);
  f("pc_ev_id", &ActionLog_point_up::pc_ev_id);
  // Holds a count in spite of its key: the default is the current BoostRushWinCount.
  f("booster_effect_type", &ActionLog_point_up::booster_effect_type);
  f("camp_category", &ActionLog_point_up::camp_category);
  f("charge_rank", &ActionLog_point_up::charge_rank);
  f("charge_value", &ActionLog_point_up::charge_value);
  f("arppu_rank", &ActionLog_point_up::arppu_rank);
}

}  // namespace jorvel::ActionLog
