// What the server's schedules configure. Each is the JSON object that a schedule carries, read with FromJson.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct SettingManifest {
  int32_t maxcityid = 0;
  int32_t maxcityid_night = 0;
  // Which of the two to announce as newly opened: 1 the day city, 2 the night city.
  int32_t opencity = 0;
  int64_t opencity_time = 0;
  int32_t jorvelmode_version = 0;
  int32_t terms_of_service_version = 0;
  int32_t gdpr_ad_version = 0;
  int32_t jorvelranking_reward = 0;
  // The album's first size, how often it can grow, and by how many photos.
  int32_t photo_default_num = 0;
  int32_t photo_max_step = 0;
  int32_t photo_step_acquire = 0;
  int32_t asset_bundle_version = 0;
  int32_t advideo_watch_max = 0;

  static void Describe(MapFields<SettingManifest>& f);
};

// An event's entry among the notices, and its parameters.
struct EventManifest {
  std::string banner;
  std::string info_title;
  // A NoticeColorType.
  int32_t info_title_color = 0;
  float banner_y = 0;
  std::vector<std::string> args;

  std::string LocalizeBanner() const;

  static void Describe(MapFields<EventManifest>& f);
};

// An event that also has a data asset.
struct AssetEventManifest : EventManifest {
  std::string address;

  static void Describe(MapFields<AssetEventManifest>& f);
};

using BoostRushManifest = EventManifest;
using PresentCarnivalManifest = AssetEventManifest;
using EventMissionManifest = AssetEventManifest;

struct ShopManifest {
  std::string LargeImageURL;
  std::string BannerImageURL;
  std::string IconImageURL;
  std::string Discription;
  std::string Name;
  bool AutoShowing = false;
  std::vector<int32_t> Category;

  static void Describe(MapFields<ShopManifest>& f);
};

struct SubShopManifest {
  std::string LargeImageURL;
  std::string Discription;

  static void Describe(MapFields<SubShopManifest>& f);
};

struct LoginBonusManifest {
  std::string DecoImageUrl;
  std::string Dialog;

  static void Describe(MapFields<LoginBonusManifest>& f);
};

}  // namespace jorvel
