// The members that several kinds of record share. On the wire a group's members stand among the record's own.
#pragma once

#include "engine/codec/record.h"
#include "game/actionlog/records/current.h"

namespace jorvel::ActionLog {

// What follows the own members of every kind but `vip_state`. The manager fills it.
struct ActionLogBase_full {
  int32_t version = 0;
  int32_t paid_ccy = 0;
  int32_t free_ccy = 0;
  NullableString paid_ccy_detail;
  NullableString cc;  // The country that the player chose.
  NullableString device_cc;
  NullableString store_country_code;
  NullableString store_currency_code;
  NullableString device_language;
  NullableString store_name;
  NullableString app_name;
  int64_t ts = 0;    // The client leaves it 0.
  int32_t date = 0;  // yyyymmdd, in UTC.
  int32_t play_days = 0;
  int32_t continuous_days = 0;
  int32_t interval_days = 0;
  int64_t local_ts = 0;    // Unix seconds of the game's clock.
  int32_t total_time = 0;  // Seconds played.
  int32_t cleard_stage_day = 0;
  int32_t cleard_stage_night = 0;
  int32_t cleard_stage_jorvel = 0;
  int32_t vip = 0;

  static void Describe(MapFields<ActionLogBase_full>& f);
};

// What ends a record that only the server can fill.
struct ActionLogBase_server {
  int32_t version = 0;
  NullableString cc;
  NullableString device_cc;
  NullableString store_country_code;
  NullableString store_currency_code;
  NullableString device_language;
  NullableString store_name;
  NullableString app_name;
  int64_t ts = 0;
  int32_t date = 0;

  static void Describe(MapFields<ActionLogBase_server>& f);
};

// Where the player is.
struct StageGroup {
  int64_t stage_type = Current::StageType();
  int64_t ev_id = 0;
  NullableString stage_id = Current::StageIDText();

  static void Describe(MapFields<StageGroup>& f);
};

struct DeviceGroup {
  NullableString device_name = Current::DeviceModel();
  NullableString os = Current::OSName();
  int64_t internet_connection = Current::Reachability();

  static void Describe(MapFields<DeviceGroup>& f);
};

// The player's standing in the special mode's ranking; all 0 while none runs.
struct RankingGroup {
  int64_t rank = 0;
  int64_t rank_stars = 0;
  int64_t ranking_id = 0;
  int64_t rank_total_play = 0;
  int64_t rank_total_join = 0;

  static void Describe(MapFields<RankingGroup>& f);
};

}  // namespace jorvel::ActionLog
