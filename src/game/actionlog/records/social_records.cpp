/*
 * Names the wire keys for records of profile edits, friends, mail, social posts, photos and AR.
 * The `Describe` methods don't call each other and share no state; each passes its keys to the
 * `MapFields` it is given. Several records tell of a change through paired before and after
 * members, so a reader finds the difference by comparing the two halves.
 */
#include "game/actionlog/records/social_records.h"

namespace jorvel::ActionLog {

// The three pairs are registered unconditionally. When just the name changes, the icon and partner
// pairs are still part of the record, and a pair with one half left unset would look like a
// change.
void ActionLog_change_profiles::Describe(MapFields<ActionLog_change_profiles>& f) {
  f("before_name", &ActionLog_change_profiles::before_name);
  f("after_name", &ActionLog_change_profiles::after_name);
  f("before_icon_id", &ActionLog_change_profiles::before_icon_id);
  f("after_icon_id", &ActionLog_change_profiles::after_icon_id);
  f("before_partner_id", &ActionLog_change_profiles::before_partner_id);
  f("after_partner_id", &ActionLog_change_profiles::after_partner_id);
}

void ActionLog_friend_req::Describe(MapFields<ActionLog_friend_req>& f) {
  f("type", &ActionLog_friend_req::type);
  f("friends", &ActionLog_friend_req::friends);
  // The leading underscore is part of the key, here and in the other friend and mail records, so a
  // reader has to look the value up with it.
  f("_friend_id", &ActionLog_friend_req::_friend_id);
}

void ActionLog_friend_app::Describe(MapFields<ActionLog_friend_app>& f) {
  f("_friend_id", &ActionLog_friend_app::_friend_id);
  f("type", &ActionLog_friend_app::type);
  f("friends_before", &ActionLog_friend_app::friends_before);
  f("friends_after", &ActionLog_friend_app::friends_after);
}

void ActionLog_mail_send::Describe(MapFields<ActionLog_mail_send>& f) {
  f("ad", &ActionLog_mail_send::ad);
  f("friends", &ActionLog_mail_send::friends);
  f("_friend_id", &ActionLog_mail_send::_friend_id);
}

void ActionLog_mail_lost::Describe(MapFields<ActionLog_mail_lost>& f) {
  f("item_id", &ActionLog_mail_lost::item_id);
  f("amount", &ActionLog_mail_lost::amount);
  f("got_time", &ActionLog_mail_lost::got_time);
  f("_friend_id", &ActionLog_mail_lost::_friend_id);
}

void ActionLog_sns_posts::Describe(MapFields<ActionLog_sns_posts>& f) {
  f("type", &ActionLog_sns_posts::type);
  f("place", &ActionLog_sns_posts::place);
  // The group's keys join `type` and `place` in one map, so a group member with either name would
  // clash with the record's own.
  f.Flatten(&ActionLog_sns_posts::stage);
}

void ActionLog_photo_mode::Describe(MapFields<ActionLog_photo_mode>& f) {
  f("count", &ActionLog_photo_mode::count);
  f("map_id", &ActionLog_photo_mode::map_id);
  // Listed alone: this record flattens no stage group, so no `ev_id` or `stage_id` comes with it.
  f("stage_type", &ActionLog_photo_mode::stage_type);
  f("save_type", &ActionLog_photo_mode::save_type);
  // `ActionLog_ar_snap_finish` uses the same `save_type` and `flame` keys. Changing a literal in
  // one of the two would give the same member two names on the wire.
  f("flame", &ActionLog_photo_mode::flame);
  f("film_used", &ActionLog_photo_mode::film_used);
  f("num_before", &ActionLog_photo_mode::num_before);
  f("num_after", &ActionLog_photo_mode::num_after);
  f("hidden_id", &ActionLog_photo_mode::hidden_id);
  f("hap_id", &ActionLog_photo_mode::hap_id);
  f("hap_par", &ActionLog_photo_mode::hap_par);
  f("hap_oc", &ActionLog_photo_mode::hap_oc);
}

void ActionLog_ar_load::Describe(MapFields<ActionLog_ar_load>& f) {
  f("name", &ActionLog_ar_load::name);
  f("type", &ActionLog_ar_load::type);
  f("type_count", &ActionLog_ar_load::type_count);
  f("type_ss", &ActionLog_ar_load::type_ss);
  f("type_sns", &ActionLog_ar_load::type_sns);
}

void ActionLog_ar_open::Describe(MapFields<ActionLog_ar_open>& f) {
  f("place", &ActionLog_ar_open::place);
  f("schedule_id", &ActionLog_ar_open::schedule_id);
  f("total_count", &ActionLog_ar_open::total_count);
  f("today_count", &ActionLog_ar_open::today_count);
  f.Flatten(&ActionLog_ar_open::stage);
}

void ActionLog_ar_menu::Describe(MapFields<ActionLog_ar_menu>& f) {
  f("type", &ActionLog_ar_menu::type);
  // The counters have the prefix `type_` here and in `ActionLog_ar_snap_step`, while
  // `ActionLog_ar_open` sends plain `total_count` and `today_count`, so one key can't fetch them
  // from all three records.
  f("type_total_count", &ActionLog_ar_menu::type_total_count);
  f("type_today_count", &ActionLog_ar_menu::type_today_count);
}

void ActionLog_ar_snap_step::Describe(MapFields<ActionLog_ar_snap_step>& f) {
  f("step", &ActionLog_ar_snap_step::step);
  f("type_total_count", &ActionLog_ar_snap_step::type_total_count);
  f("type_today_count", &ActionLog_ar_snap_step::type_today_count);
}

void ActionLog_ar_snap_finish::Describe(MapFields<ActionLog_ar_snap_finish>& f) {
  f("camera", &ActionLog_ar_snap_finish::camera);
  f("partner", &ActionLog_ar_snap_finish::partner);
  f("flame", &ActionLog_ar_snap_finish::flame);
  f("stamp", &ActionLog_ar_snap_finish::stamp);
  f("save_type", &ActionLog_ar_snap_finish::save_type);
}

}  // namespace jorvel::ActionLog
