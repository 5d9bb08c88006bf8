/*
 * Lists the wire keys for records of first steps, sessions, logins, downloads, loading and moving
 * a save. Small structs are reused in two ways: whole, through aliases that give several kinds one
 * layout, or flattened, as a group inside a bigger record. The start, error and finish of a
 * download are separate records joined by `load_id`. Nothing here computes or checks a value, so
 * times and counts have to be right in the record before it is encoded.
 */
#include "game/actionlog/records/session_records.h"

namespace jorvel::ActionLog {

// Shared by `ActionLog_installs`, `ActionLog_step_6` and `ActionLog_step_15`. The sole key doesn't
// say which sequence it counts, so a step of 3 has a meaning only together with the record's kind.
void FunnelStep::Describe(MapFields<FunnelStep>& f) { f("step", &FunnelStep::step); }

void ActionLog_step_new::Describe(MapFields<ActionLog_step_new>& f) {
  f("step", &ActionLog_step_new::step);
  // Numbered by the order of `FunnelPlace`: title 0, puzzle 1, city 2. An unset `place` is
  // therefore the title, not an unknown place.
  f("place", &ActionLog_step_new::place);
  f.Flatten(&ActionLog_step_new::stage);
}

void ActionLog_tutorials::Describe(MapFields<ActionLog_tutorials>& f) {
  f("step", &ActionLog_tutorials::step);
  f("total_count", &ActionLog_tutorials::total_count);
  f("place", &ActionLog_tutorials::place);
  f.Flatten(&ActionLog_tutorials::stage);
  f("skip", &ActionLog_tutorials::skip);
}

void ActionLog_play_sessions::Describe(MapFields<ActionLog_play_sessions>& f) {
  f("start_time", &ActionLog_play_sessions::start_time);
  f("end_time", &ActionLog_play_sessions::end_time);
  f("stars", &ActionLog_play_sessions::stars);
  // What the next two leave over: a session of 600 seconds with 200 on the map and 300 in the
  // puzzle has a `load_time` of 100.
  f("load_time", &ActionLog_play_sessions::load_time);
  f("map_time", &ActionLog_play_sessions::map_time);
  f("puzzle_time", &ActionLog_play_sessions::puzzle_time);
}

void ActionLog_start_up::Describe(MapFields<ActionLog_start_up>& f) {
  f("type", &ActionLog_start_up::type);
  f("notification_id", &ActionLog_start_up::notification_id);
}

void ActionLog_login_bonuses::Describe(MapFields<ActionLog_login_bonuses>& f) {
  f("login_bonus_id", &ActionLog_login_bonuses::login_bonus_id);
  f("item_id", &ActionLog_login_bonuses::item_id);
  f("item_id1", &ActionLog_login_bonuses::item_id1);
  f("item_num", &ActionLog_login_bonuses::item_num);
  f("num_before", &ActionLog_login_bonuses::num_before);
  f("num_after", &ActionLog_login_bonuses::num_after);
  f("login_type", &ActionLog_login_bonuses::login_type);
  f("bonus_no", &ActionLog_login_bonuses::bonus_no);
  f("is_omit_results", &ActionLog_login_bonuses::is_omit_results);
}

void ActionLog_comeback_users::Describe(MapFields<ActionLog_comeback_users>& f) {
  f("type", &ActionLog_comeback_users::type);
  f("action_date", &ActionLog_comeback_users::action_date);
  f("segment", &ActionLog_comeback_users::segment);
  f("last_date", &ActionLog_comeback_users::last_date);
}

// The defaults are taken from the saved download at construction, so the start, error and finish
// records share a `load_id` only if the save still holds the same download when each is built.
void DownloadGroup::Describe(MapFields<DownloadGroup>& f) {
  f("load_id", &DownloadGroup::load_id);
  f("type", &DownloadGroup::type);
  f("size", &DownloadGroup::size);
}

void ActionLog_download_start::Describe(MapFields<ActionLog_download_start>& f) {
  f.Flatten(&ActionLog_download_start::download);
  f.Flatten(&ActionLog_download_start::device);
}

void ActionLog_download_error::Describe(MapFields<ActionLog_download_error>& f) {
  f.Flatten(&ActionLog_download_error::download);
  // Read from `Current` when the record is built; a failure counted after that is missing from
  // this number.
  f("error_count", &ActionLog_download_error::error_count);
  f("progress", &ActionLog_download_error::progress);
  f.Flatten(&ActionLog_download_error::device);
}

void ActionLog_download_finish::Describe(MapFields<ActionLog_download_finish>& f) {
  f.Flatten(&ActionLog_download_finish::download);
  f("error_count", &ActionLog_download_finish::error_count);
  // Not derived from the two times below. The caller sets all three, and one that is left out
  // stays 0.
  f("time", &ActionLog_download_finish::time);
  f("start_time", &ActionLog_download_finish::start_time);
  f("end_time", &ActionLog_download_finish::end_time);
  f.Flatten(&ActionLog_download_finish::device);
}

void LoadStart::Describe(MapFields<LoadStart>& f) {
  f("load_id", &LoadStart::load_id);
  // Flattening `DeviceGroup` in place of this key and the next would add `internet_connection` to
  // the load records.
  f("device_name", &LoadStart::device_name);
  f("os", &LoadStart::os);
  f.Flatten(&LoadStart::stage);
}

void LoadFinish::Describe(MapFields<LoadFinish>& f) {
  f("load_id", &LoadFinish::load_id);
  f("time", &LoadFinish::time);
  f("start_time", &LoadFinish::start_time);
  f("end_time", &LoadFinish::end_time);
  f("device_name", &LoadFinish::device_name);
  f("os", &LoadFinish::os);
  f.Flatten(&LoadFinish::stage);
}

void ActionLog_restores::Describe(MapFields<ActionLog_restores>& f) {
  f("_from_support_id", &ActionLog_restores::_from_support_id);
  f("from_app_name", &ActionLog_restores::from_app_name);
  f("_to_support_id", &ActionLog_restores::_to_support_id);
  f("to_app_name", &ActionLog_restores::to_app_name);
  f("restore_code", &ActionLog_restores::restore_code);
}

void ActionLog_backup_pop::Describe(MapFields<ActionLog_backup_pop>& f) { f("reason", &ActionLog_backup_pop::reason); }

void ActionLog_backup_select::Describe(MapFields<ActionLog_backup_select>& f) {
  f("play_time", &ActionLog_backup_select::play_time);
  f("name", &ActionLog_backup_select::name);
  f("coins", &ActionLog_backup_select::coins);
  f("partners", &ActionLog_backup_select::partners);
  f("stage_type", &ActionLog_backup_select::stage_type);
  f("city", &ActionLog_backup_select::city);
  f("_support_id", &ActionLog_backup_select::_support_id);
  f("restore_code", &ActionLog_backup_select::restore_code);
  f("day", &ActionLog_backup_select::day);
  f("night", &ActionLog_backup_select::night);
  f("jorvel", &ActionLog_backup_select::jorvel);
  f("reason", &ActionLog_backup_select::reason);
}

void ActionLog_support_data::Describe(MapFields<ActionLog_support_data>& f) {
  // One record has room for a single item, so a mail of three items takes three records with
  // `receive_step` 1 on arrival, and three more with 2 once the player has taken them all.
  f("receive_step", &ActionLog_support_data::receive_step);
  f("item_id", &ActionLog_support_data::item_id);
  f("num", &ActionLog_support_data::num);
  f("city_id", &ActionLog_support_data::city_id);
  f("stage_order_id", &ActionLog_support_data::stage_order_id);
  f("time_zone", &ActionLog_support_data::time_zone);
}

}  // namespace jorvel::ActionLog
