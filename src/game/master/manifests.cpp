/*
 * Ties the keys of the schedules' JSON objects to the members that hold them, and picks the banner
 * for the reader's language. An event with a data asset reuses the field list of the plain event,
 * so the two stay in step.
 */
#include "game/master/manifests.h"

#include "game/master/master_text.h"

namespace jorvel {

// The stored string stays whole and the part is picked at each call, so a change of language needs
// no new read.
std::string EventManifest::LocalizeBanner() const { return MasterText::PartInLanguage(banner); }

// The quoted string is the key in the server's JSON. A member can be renamed alone, but a changed
// string no longer finds what the schedules send.
void SettingManifest::Describe(MapFields<SettingManifest>& f) {
  f("maxcityid", &SettingManifest::maxcityid);
  f("maxcityid_night", &SettingManifest::maxcityid_night);
  f("opencity", &SettingManifest::opencity);
  f("opencity_time", &SettingManifest::opencity_time);
  f("jorvelmode_version", &SettingManifest::jorvelmode_version);
  f("terms_of_service_version", &SettingManifest::terms_of_service_version);
  f("gdpr_ad_version", &SettingManifest::gdpr_ad_version);
  f("jorvelranking_reward", &SettingManifest::jorvelranking_reward);
  // With 100 photos at first, 5 steps and 20 photos a step, the album can reach 100 + 5 * 20 =
  // 200.
  f("photo_default_num", &SettingManifest::photo_default_num);
  f("photo_max_step", &SettingManifest::photo_max_step);
  f("photo_step_acquire", &SettingManifest::photo_step_acquire);
  f("asset_bundle_version", &SettingManifest::asset_bundle_version);
  f("advideo_watch_max", &SettingManifest::advideo_watch_max);
}

void EventManifest::Describe(MapFields<EventManifest>& f) {
  f("banner", &EventManifest::banner);
  f("info_title", &EventManifest::info_title);
  f("info_title_color", &EventManifest::info_title_color);
  f("banner_y", &EventManifest::banner_y);
  f("args", &EventManifest::args);
}

void AssetEventManifest::Describe(MapFields<AssetEventManifest>& f) {
  f("address", &AssetEventManifest::address);
  // A field added to the base's list is thereby read here too, and in the aliases of both types.
  f.Inherit<EventManifest>();
}

void ShopManifest::Describe(MapFields<ShopManifest>& f) {
  f("LargeImageURL", &ShopManifest::LargeImageURL);
  f("BannerImageURL", &ShopManifest::BannerImageURL);
  f("IconImageURL", &ShopManifest::IconImageURL);
  // This spelling is the key itself, here and in SubShopManifest.
  f("Discription", &ShopManifest::Discription);
  f("Name", &ShopManifest::Name);
  f("AutoShowing", &ShopManifest::AutoShowing);
  f("Category", &ShopManifest::Category);
}

void SubShopManifest::Describe(MapFields<SubShopManifest>& f) {
  f("LargeImageURL", &SubShopManifest::LargeImageURL);
  f("Discription", &SubShopManifest::Discription);
}

void LoginBonusManifest::Describe(MapFields<LoginBonusManifest>& f) {
  f("DecoImageUrl", &LoginBonusManifest::DecoImageUrl);
  f("Dialog", &LoginBonusManifest::Dialog);
}

}  // namespace jorvel
