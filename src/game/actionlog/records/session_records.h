// Records of sessions, first steps, downloads, loading and moving a save. Times are in Unix seconds.
#pragma once

#include "game/actionlog/records/groups.h"

namespace jorvel::ActionLog {

enum class FunnelPlace : int64_t { Title, Puzzle, City };

// For the kinds that have no members of their own.
struct NoMembers {
  static void Describe(MapFields<NoMembers>&) {}
};
using ActionLog_dau = NoMembers;
using ActionLog_new_users = NoMembers;

// A step of one of the fixed sequences that a new player passes through.
struct FunnelStep {
  int64_t step = 0;

  static void Describe(MapFields<FunnelStep>& f);
};
using ActionLog_installs = FunnelStep;
using ActionLog_step_6 = FunnelStep;
using ActionLog_step_15 = FunnelStep;

struct ActionLog_step_new {
  int64_t step = 0;
  FunnelPlace place{};
  StageGroup stage;

  static void Describe(MapFields<ActionLog_step_new>& f);
};

struct ActionLog_tutorials {
  int64_t step = 0;
  int64_t total_count = 0;  // Tutorials passed so far.
  FunnelPlace place{};
  StageGroup stage;
  int64_t skip = 0;

  static void Describe(MapFields<ActionLog_tutorials>& f);
};

struct ActionLog_play_sessions {
  int64_t start_time = 0;
  int64_t end_time = 0;
  int64_t stars = Current::TotalStars();
  int64_t load_time = 0;  // Seconds spent neither on the map nor in the puzzle.
  int64_t map_time = 0;
  int64_t puzzle_time = 0;

  static void Describe(MapFields<ActionLog_play_sessions>& f);
};

using ActionLog_device = DeviceGroup;

struct ActionLog_start_up {
  int64_t type = 0;
  int64_t notification_id = 0;

  static void Describe(MapFields<ActionLog_start_up>& f);
};

struct ActionLog_login_bonuses {
  int64_t login_bonus_id = 0;
  int64_t item_id = 0;
  int64_t item_id1 = 0;
  int64_t item_num = 0;
  int64_t num_before = 0;
  int64_t num_after = 0;
  NullableString login_type;
  int64_t bonus_no = 0;
  int64_t is_omit_results = 0;

  static void Describe(MapFields<ActionLog_login_bonuses>& f);
};

struct ActionLog_comeback_users {
  int64_t type = 0;
  int64_t action_date = 0;  // When the player came back.
  int64_t segment = 0;
  int64_t last_date = 0;  // The login before that.

  static void Describe(MapFields<ActionLog_comeback_users>& f);
};

// The running download, as the save keeps it.
struct DownloadGroup {
  int64_t load_id = Current::DownloadID();
  int64_t type = Current::DownloadType();
  int64_t size = Current::DownloadSize();

  static void Describe(MapFields<DownloadGroup>& f);
};

struct ActionLog_download_start {
  DownloadGroup download;
  DeviceGroup device;

  static void Describe(MapFields<ActionLog_download_start>& f);
};

struct ActionLog_download_error {
  DownloadGroup download;
  int64_t error_count = Current::DownloadErrorCount();
  double progress = 0;  // From 0 to 1.
  DeviceGroup device;

  static void Describe(MapFields<ActionLog_download_error>& f);
};

struct ActionLog_download_finish {
  DownloadGroup download;
  int64_t error_count = Current::DownloadErrorCount();
  int64_t time = 0;
  int64_t start_time = 0;
  int64_t end_time = 0;
  DeviceGroup device;

  static void Describe(MapFields<ActionLog_download_finish>& f);
};

struct LoadStart {
  int64_t load_id = 0;
  NullableString device_name = Current::DeviceModel();
  NullableString os = Current::OSName();
  StageGroup stage;

  static void Describe(MapFields<LoadStart>& f);
};
using ActionLog_load_map_start = LoadStart;
using ActionLog_load_puzzle_start = LoadStart;

struct LoadFinish {
  int64_t load_id = 0;
  int64_t time = 0;
  int64_t start_time = 0;
  int64_t end_time = 0;
  NullableString device_name = Current::DeviceModel();
  NullableString os = Current::OSName();
  StageGroup stage;

  static void Describe(MapFields<LoadFinish>& f);
};
using ActionLog_load_map_finish = LoadFinish;
using ActionLog_load_puzzle_finish = LoadFinish;

struct ActionLog_restores {
  NullableString _from_support_id;
  NullableString from_app_name;
  NullableString _to_support_id;
  NullableString to_app_name;
  NullableString restore_code;  // The code that this transfer has used up.

  static void Describe(MapFields<ActionLog_restores>& f);
};

struct ActionLog_backup_pop {
  NullableString reason;  // From `CreateParamterBuckupResults`.

  static void Describe(MapFields<ActionLog_backup_pop>& f);
};

struct ActionLog_backup_select {
  int64_t play_time = 0;
  NullableString name;
  int64_t coins = 0;
  int64_t partners = 0;
  int64_t stage_type = Current::StageType();
  int64_t city = 0;
  NullableString _support_id;
  NullableString restore_code;  // Always sent empty: with the support id, it would hand over the account.
  int64_t day = 0;
  int64_t night = 0;
  int64_t jorvel = 0;
  NullableString reason;

  static void Describe(MapFields<ActionLog_backup_select>& f);
};

// An item of a mail from support.
struct ActionLog_support_data {
  int64_t receive_step = 0;  // 1 when the mail arrives, 2 when the player takes it.
  int64_t item_id = 0;
  int64_t num = 0;
  int64_t city_id = 0;
  int64_t stage_order_id = 0;
  int64_t time_zone = 0;

  static void Describe(MapFields<ActionLog_support_data>& f);
};

}  // namespace jorvel::ActionLog
