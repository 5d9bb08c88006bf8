// Records of the profile, friends, mail, sharing, photographs and AR.
#pragma once

#include "game/actionlog/records/groups.h"

namespace jorvel::ActionLog {

// Numbered from 1 and counting up, so NewPartner is 2 and ShareOffer is 7. A value-initialised
// SharePlace is 0, which is none of these places.
enum class SharePlace : int64_t { WinPopup = 1, NewPartner, PhotoMode, Album, Friends, PresentCarnival, ShareOffer };

// The before and after values come in pairs, so one record can hold a change of name, icon and
// partner together. Nothing here compares them: whoever builds the record fills both halves.
struct ActionLog_change_profiles {
  NullableString before_name;
  NullableString after_name;
  int64_t before_icon_id = 0;
  int64_t after_icon_id = 0;
  int64_t before_partner_id = 0;
  int64_t after_partner_id = 0;

  static void Describe(MapFields<ActionLog_change_profiles>& f);
};

struct ActionLog_friend_req {
  // The default already means sent, so a withdrawal has to set 1 itself.
  int64_t type = 0;  // 0 sent, 1 withdrawn.
  int64_t friends = 0;
  NullableString _friend_id;

  static void Describe(MapFields<ActionLog_friend_req>& f);
};

struct ActionLog_friend_app {
  NullableString _friend_id;
  // Left alone, this reads as accepted; a refusal has to be set.
  int64_t type = 0;  // 0 accepted, 1 refused.
  int64_t friends_before = 0;
  int64_t friends_after = 0;

  static void Describe(MapFields<ActionLog_friend_app>& f);
};

struct ActionLog_mail_send {
  int64_t ad = 0;  // 1 when sent to all friends at once.
  int64_t friends = 0;
  NullableString _friend_id;

  static void Describe(MapFields<ActionLog_mail_send>& f);
};

// One for each item of a friend's mail that was never taken.
struct ActionLog_mail_lost {
  int64_t item_id = 0;
  int64_t amount = 0;
  double got_time = 0;
  NullableString _friend_id;

  static void Describe(MapFields<ActionLog_mail_lost>& f);
};

struct ActionLog_sns_posts {
  int64_t type = 0;
  // Starts as 0, which names no place, until the poster sets it.
  SharePlace place{};
  StageGroup stage;

  static void Describe(MapFields<ActionLog_sns_posts>& f);
};

// One for each hidden character in the shot, or one with `hidden_id` 0.
struct ActionLog_photo_mode {
  int64_t count = 0;
  // This and `stage_type` are read when the record is constructed, unless the builder gives its
  // own values. A record made before a change of stage keeps the earlier ones.
  int64_t map_id = Current::CityID();
  int64_t stage_type = Current::StageType();
  // An untouched record counts as stored, so dropping or sharing must be set.
  int64_t save_type = 0;  // 0 stored, 1 dropped, 2 shared.
  int64_t flame = 0;      // The frame.
  int64_t film_used = 0;
  int64_t num_before = 0;
  int64_t num_after = 0;
  // A shot with three hidden characters makes three records, so the number of records is not the
  // number of shots.
  int64_t hidden_id = 0;
  NullableString hap_id;
  int64_t hap_par = 0;
  int64_t hap_oc = 0;

  static void Describe(MapFields<ActionLog_photo_mode>& f);
};

struct ActionLog_ar_load {
  int64_t name = 0;
  int64_t type = 0;
  int64_t type_count = 0;
  int64_t type_ss = 0;
  int64_t type_sns = 0;

  static void Describe(MapFields<ActionLog_ar_load>& f);
};

struct ActionLog_ar_open {
  int64_t place = 0;
  NullableString schedule_id;
  int64_t total_count = 0;
  int64_t today_count = 0;
  StageGroup stage;

  static void Describe(MapFields<ActionLog_ar_open>& f);
};

struct ActionLog_ar_menu {
  int64_t type = 0;
  int64_t type_total_count = 0;
  int64_t type_today_count = 0;

  static void Describe(MapFields<ActionLog_ar_menu>& f);
};

struct ActionLog_ar_snap_step {
  int64_t step = 0;
  int64_t type_total_count = 0;
  int64_t type_today_count = 0;

  static void Describe(MapFields<ActionLog_ar_snap_step>& f);
};

struct ActionLog_ar_snap_finish {
  int64_t camera = 0;
  NullableString partner;
  NullableString flame;
  NullableString stamp;
  int64_t save_type = 0;

  static void Describe(MapFields<ActionLog_ar_snap_finish>& f);
};

}  // namespace jorvel::ActionLog
