/*
 * Names the keys of the groups that records share, either flattened into a larger record or used
 * as a whole record through an alias. A change to a key here therefore reaches every record that
 * takes in the group, and a new key must not repeat one that such a record already names.
 */
#include "game/actionlog/records/groups.h"

namespace jorvel::ActionLog {

// Contains all the keys of the server form and adds balances, play days, times, cleared stages and
// membership. The common keys are listed in both functions, so a rename has to be made twice.
void ActionLogBase_full::Describe(MapFields<ActionLogBase_full>& f) {
  f("version", &ActionLogBase_full::version);
  f("paid_ccy", &ActionLogBase_full::paid_ccy);
  f("free_ccy", &ActionLogBase_full::free_ccy);
  f("paid_ccy_detail", &ActionLogBase_full::paid_ccy_detail);
  f("cc", &ActionLogBase_full::cc);
  f("device_cc", &ActionLogBase_full::device_cc);
  f("store_country_code", &ActionLogBase_full::store_country_code);
  f("store_currency_code", &ActionLogBase_full::store_currency_code);
  f("device_language", &ActionLogBase_full::device_language);
  f("store_name", &ActionLogBase_full::store_name);
  f("app_name", &ActionLogBase_full::app_name);
  f("ts", &ActionLogBase_full::ts);
  f("date", &ActionLogBase_full::date);
  f("play_days", &ActionLogBase_full::play_days);
  f("continuous_days", &ActionLogBase_full::continuous_days);
  f("interval_days", &ActionLogBase_full::interval_days);
  f("local_ts", &ActionLogBase_full::local_ts);
  f("total_time", &ActionLogBase_full::total_time);
  f("cleard_stage_day", &ActionLogBase_full::cleard_stage_day);
  f("cleard_stage_night", &ActionLogBase_full::cleard_stage_night);
  f("cleard_stage_jorvel", &ActionLogBase_full::cleard_stage_jorvel);
  f("vip", &ActionLogBase_full::vip);
}

void ActionLogBase_server::Describe(MapFields<ActionLogBase_server>& f) {
  f("version", &ActionLogBase_server::version);
  f("cc", &ActionLogBase_server::cc);
  f("device_cc", &ActionLogBase_server::device_cc);
  f("store_country_code", &ActionLogBase_server::store_country_code);
  f("store_currency_code", &ActionLogBase_server::store_currency_code);
  f("device_language", &ActionLogBase_server::device_language);
  f("store_name", &ActionLogBase_server::store_name);
  f("app_name", &ActionLogBase_server::app_name);
  f("ts", &ActionLogBase_server::ts);
  f("date", &ActionLogBase_server::date);
}

// Also stands alone as the item_end_infiniteheart record, so a key added for the records that
// flatten it shows up there too.
void StageGroup::Describe(MapFields<StageGroup>& f) {
  f("stage_type", &StageGroup::stage_type);
  f("ev_id", &StageGroup::ev_id);
  f("stage_id", &StageGroup::stage_id);
}

void DeviceGroup::Describe(MapFields<DeviceGroup>& f) {
  f("device_name", &DeviceGroup::device_name);
  f("os", &DeviceGroup::os);
  // An integer, unlike a description in words, so readers need the codes that the sender used.
  f("internet_connection", &DeviceGroup::internet_connection);
}

// Serves as the complete jorvel_ranking record through an alias, so these keys are all that record
// adds of its own.
void RankingGroup::Describe(MapFields<RankingGroup>& f) {
  f("rank", &RankingGroup::rank);
  f("rank_stars", &RankingGroup::rank_stars);
  f("ranking_id", &RankingGroup::ranking_id);
  f("rank_total_play", &RankingGroup::rank_total_play);
  f("rank_total_join", &RankingGroup::rank_total_join);
}

}  // namespace jorvel::ActionLog
