/*
 * Reads the offers and picks the player's language out of their label and banner address. Both
 * texts are kept as they came, with their languages joined, and are split on each call, so the
 * result follows the current language.
 */
#include "game/master/shop/sale_setting_datas.h"

#include "game/master/master_text.h"

namespace jorvel {

std::string SaleSettingDatas::SaleSettingData::LocalizeRecommend() const {
  // A text without a '|' has only the first part, so it shows in Japanese and is empty in English.
  return MasterText::PartInLanguage(recommend);
}

std::string SaleSettingDatas::SaleSettingData::LocalizeBannerUrl() const {
  // Show code should use this and not the raw field, which may hold several addresses joined by
  // '|'.
  return MasterText::PartInLanguage(bannerUrl);
}

void SaleSettingDatas::Describe(MapFields<SaleSettingDatas>& f) { f("datas", &SaleSettingDatas::datas); }

void SaleSettingDatas::Condition::Describe(MapFields<Condition>& f) {
  // The list is called "params" in the data but `param` here. What its numbers mean depends on the
  // type.
  f("type", &Condition::type);
  f("params", &Condition::param);
}

void SaleSettingDatas::Info::Describe(MapFields<Info>& f) {
  f("title", &Info::title);
  f("color", &Info::color);
  f("bannerPosY", &Info::bannerPosY);
}

void SaleSettingDatas::SaleSettingData::Describe(MapFields<SaleSettingData>& f) {
  f("offerid", &SaleSettingData::offerid);
  f("shopid", &SaleSettingData::shopid);
  f("resaleid", &SaleSettingData::resaleid);
  f("starttime", &SaleSettingData::starttime);
  f("endtime", &SaleSettingData::endtime);
  f("duration", &SaleSettingData::duration);
  f("limit", &SaleSettingData::limit);
  f("recommend", &SaleSettingData::recommend);
  f("bargainimage", &SaleSettingData::bargainimage);
  f("partnerid", &SaleSettingData::partnerid);
  f("iconid", &SaleSettingData::iconid);
  f("frameid", &SaleSettingData::frameid);
  f("abtest", &SaleSettingData::abtest);
  f("offertype", &SaleSettingData::offertype);
  f("segments", &SaleSettingData::segments);
  f("bannerUrl", &SaleSettingData::bannerUrl);
  f("conditions", &SaleSettingData::conditions);
  f("info", &SaleSettingData::info);
}

}  // namespace jorvel
