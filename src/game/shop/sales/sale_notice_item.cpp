/*
 * Turns the running sales that count as news into notices for the player. GetNoticeItem filters
 * the sale dictionary with IsNews, then builds each notice's banner, period text and shop link;
 * the title is stored whole, and GetTitle picks the language's part when asked.
 */
#include "game/shop/sales/sale_notice_item.h"

#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

constexpr int64_t kPartnerNewsSeconds = 5 * 86400;
constexpr int kNoSchedule = -1;

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// A partner is news for some days. Any other sale is, if it is open to everybody.
bool IsNews(const SaleItem& item) {
  const SaleItem::Setting& setting = item.mSaleSetting;
  // Sales with any other offer type are never news, whatever the checks below would say.
  if (setting.offertype != SaleSettingDatas::OfferType::NONE) return false;
  if (IsBlank(setting.LocalizeBannerUrl()) || !item.IsInSaleTime()) return false;
  // Decides for partner sales alone, so segments and conditions do not hold them back. The last
  // second counts: an age of exactly 432000 seconds is still news.
  if (!setting.partnerid.empty()) return DateTimeUtil::NowSeconds() - setting.starttime <= kPartnerNewsSeconds;
  return item.mShopData.sale && setting.segments.empty() && setting.conditions.empty();
}

std::string MonthText(DateTime time) {
  if (CurrentLanguage() == LANGUAGE::JAPANESE) return std::to_string(time.month());
  return std::string(DateTimeUtil::AbbreviatedMonthName(time.month()));
}

std::string PeriodText(const SaleItem::Setting& setting) {
  // Chooses both the time shown and the wording, so the two must stay in step: the second wording
  // is the one for UTC.
  const bool local = Data::UserData::Instance().mPlayer->CountryIsJapanese();
  const DateTime from = DateTimeUtil::ShownTime(setting.starttime, local);
  const DateTime to = DateTimeUtil::ShownTime(setting.endtime, local);
  return Formats(LocalizeManager::GetWording(local ? "COMMON_INFO_PERIOD_TIME" : "COMMON_INFO_PERIOD_TIME_UTC"),
                 from.year(), MonthText(from), from.day(), from.hour(), from.minute(), to.year(), MonthText(to),
                 to.day(), to.hour(), to.minute());
}

int32_t LinkToTab(int tab) {
  constexpr int kTabs = 3;
  constexpr int kLinkToFirstTab = 12;
  // Tabs 0, 1 and 2 give links 12, 13 and 14; any other tab gives 0.
  return tab >= 0 && tab < kTabs ? kLinkToFirstTab + tab : 0;
}

}  // namespace

std::string SaleNoticeItem::GetTitle(LANGUAGE language) const {
  if (IsBlank(Title)) return "";
  const std::vector<std::string_view> parts = SplitAt(Title, '|');
  // A title without a bar serves all languages. Otherwise the language's number picks the part, so
  // the parts follow the order of LANGUAGE.
  return std::string(parts.size() < 2 ? parts[0] : parts[static_cast<size_t>(language)]);
}

std::vector<SaleNoticeItem> ShopManager::GetNoticeItem() {
  const auto& schedules = statics().mOfferScheduleID;
  std::vector<SaleNoticeItem> notices;
  for (const auto& [offerId, item] : GetSaleDict()) {
    if (!IsNews(*item)) continue;
    const Setting& setting = item->mSaleSetting;
    // A setting without info still gets its notice, with default values.
    const auto info = setting.info.value_or(SaleSettingDatas::Info{});
    notices.push_back({.ID = schedules.contains(offerId) ? schedules.at(offerId) : kNoSchedule,
                       .BannerURL = setting.LocalizeBannerUrl(),
                       .BannerPosY = info.bannerPosY,
                       .Title = info.title,
                       .TimeStamp = setting.starttime,
                       .Color = info.color,
                       .DeepLink = LinkToTab(item->ShopMode()),
                       .FooterText = PeriodText(setting)});
  }
  return notices;
}

}  // namespace jorvel
