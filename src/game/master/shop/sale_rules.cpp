/*
 * Picks the label of a listed shop product and the lowest offer id of a group, and describes how
 * these rules are read. Labels here have a separate field for each language, unlike those of
 * SaleSettingData, which pack the languages into one text.
 */
#include "game/master/shop/sale_rules.h"

#include <algorithm>

#include "game/master/master_text.h"

namespace jorvel {

std::string SaleSettingOrder::OrderInfo::LocalizeRecommend() const {
  // Every language other than Japanese gets the English label.
  return MasterText::IsJapanese() ? recommendjp : recommenden;
}

std::string SaleSettingOrder::GetRecommendString(int shopId) const {
  // If a shop id is listed twice, the first entry gives the label.
  const auto entry = std::ranges::find(lists, shopId, &OrderInfo::id);
  return entry == lists.end() ? "" : entry->LocalizeRecommend();
}

// The empty case comes first because std::ranges::min must not be given an empty range. A group of
// 12, 7 and 30 gives 7.
int32_t SaleSettingOfferOrder::MinOfferId() const { return lists.empty() ? INT32_MAX : std::ranges::min(lists); }

void SaleSettingOrder::Describe(MapFields<SaleSettingOrder>& f) {
  f("segments", &SaleSettingOrder::segments);
  f("normal", &SaleSettingOrder::isNormal);
  f("continue", &SaleSettingOrder::isContinue);
  f("lists", &SaleSettingOrder::lists);
}

void SaleSettingOrder::OrderInfo::Describe(MapFields<OrderInfo>& f) {
  f("id", &OrderInfo::id);
  f("recommendjp", &OrderInfo::recommendjp);
  f("recommenden", &OrderInfo::recommenden);
}

void SaleSettingOfferOrder::Describe(MapFields<SaleSettingOfferOrder>& f) {
  f("segments", &SaleSettingOfferOrder::segments);
  f("groupid", &SaleSettingOfferOrder::groupid);
  f("lists", &SaleSettingOfferOrder::lists);
}

void SaleSettingDaily::Describe(MapFields<SaleSettingDaily>& f) { f("lists", &SaleSettingDaily::lists); }

void SaleSettingDaily::DailyInfo::Describe(MapFields<DailyInfo>& f) {
  f("offerid", &DailyInfo::offerid);
  f("days", &DailyInfo::days);
}

}  // namespace jorvel
