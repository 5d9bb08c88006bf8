#include "game/save/commerce/shop.h"

#include "game/core/containers/collection_extensions.h"
#include "game/core/define/jorvel.h"
#include "game/core/time/date_time_util.h"
#include "game/save/record_helpers.h"

namespace jorvel::Data::User {
namespace {

constexpr int kMonthlyLimitUnder15 = 5000;
constexpr int kMonthlyLimitUnder19 = 20000;

// Year × 100 + month of the game's day, which turns at midnight in Japan as every other turn of the game's day does,
// wherever the player is.
int MonthOf(int64_t seconds) {
  const DateTime inJapan = DateTimeUtil::ShownTime(seconds, true);
  return inJapan.year() * 100 + inJapan.month();
}

// When the month begins.
int64_t StartOf(int month) {
  return DateTime(month / 100, month % 100, 1).AddHours(Define::Jorvel::DayChangeHour - 24).ToUnixSeconds();
}

// Months begun while the clock was ahead that are remembered.
constexpr size_t kAheadMonthsKept = 12;

}  // namespace

void Shop::SaleInfo::Describe(MapFields<SaleInfo>& f) {
  f("offerid", &SaleInfo::offerid);
  f("resaleid", &SaleInfo::resaleid);
  f("starttime", &SaleInfo::starttime);
  f("endtime", &SaleInfo::endtime);
  f("buycount", &SaleInfo::buycount);
  f("popcount", &SaleInfo::popcount);
  f("poptime", &SaleInfo::poptime);
  f("cancelnum", &SaleInfo::cancelnum);
  f("restricttime", &SaleInfo::restricttime);
  f("excludeid", &SaleInfo::excludeid);
}

void Shop::DailyInfo::Describe(MapFields<DailyInfo>& f) {
  f("num", &DailyInfo::num);
  f("index", &DailyInfo::index);
  f("offerid", &DailyInfo::offerid);
}

void Shop::CampaignInfo::Describe(MapFields<CampaignInfo>& f) {
  f("id", &CampaignInfo::id);
  f("poped", &CampaignInfo::poped);
}

void Shop::VipPurchaseInfo::Describe(MapFields<VipPurchaseInfo>& f) {
  f("count", &VipPurchaseInfo::count);
  f("con_count", &VipPurchaseInfo::con_count);
  f("max_count", &VipPurchaseInfo::max_count);
  f("expiretime", &VipPurchaseInfo::expiretime);
}

void Shop::VipInfo::Describe(MapFields<VipInfo>& f) {
  f("purchase", &VipInfo::purchase);
  f("showoffertime", &VipInfo::showoffertime);
}

Bytes Shop::Serialize(Shop& shop) {
  shop.mSaveTimeStamp = DateTimeUtil::Now();
  return ToLz4MessagePack(shop);
}

Shop Shop::Deserialize(ByteSpan bytes) { return FromLz4MessagePack<Shop>(bytes); }

void Shop::Describe(MapFields<Shop>& f) {
  f.NeverBlank();
  f("version", &Shop::version);
  f("mSaveTimeStamp", &Shop::mSaveTimeStamp);
  f("age", &Shop::age);
  f("ageselectmonth", &Shop::ageselectmonth);
  f("currentmonth", &Shop::currentmonth);
  f("monthpurchase", &Shop::monthpurchase);
  f("mSaleInfoDict", &Shop::mSaleInfoDict);
  f("mPoppedTime", &Shop::mPoppedTime);
  f("mDailyInfo", &Shop::mDailyInfo);
  f("mPartnerBadgeList", &Shop::mPartnerBadgeList);
  f("mCampaignDict", &Shop::mCampaignDict);
  f.OldestFormEnds();
  f("mVipInfo", &Shop::mVipInfo);
  f("aheadmonths", &Shop::aheadmonths);
  f.AfterRead(&Shop::InitWork);
}

void Shop::InitWork() {
  DropNulls(mSaleInfoDict);
  DropNulls(mCampaignDict);
}

void Shop::SetAge(AGE selected) {
  CheckNewMonth();
  age = selected;
  ageselectmonth = currentmonth;
}

// A month that begins more than a day beyond now was begun by a clock ahead: it is taken back to the present's, and
// what was spent in it counts on there, as it was spent in the present month; the age chosen in it holds. The month
// taken back from is remembered, so that a clock moved back and forth begins no month's limit twice: when the present
// reaches it, the spending counts on into it too, which is the least that a clock set right can cost a minor.
void Shop::CheckNewMonth() {
  const int64_t now = DateTimeUtil::NowSeconds();
  const int month = MonthOf(now);
  if (month < currentmonth && StartOf(currentmonth) - now > Define::Jorvel::DAY_TO_SECOND) {
    Log::Info("The shop's month {} is ahead of the present's, {}, and is taken back to it", currentmonth, month);
    aheadmonths.insert(aheadmonths.begin(), currentmonth);
    if (aheadmonths.size() > kAheadMonthsKept) aheadmonths.resize(kAheadMonthsKept);
    if (ageselectmonth == currentmonth) ageselectmonth = month;
    currentmonth = month;
    return;
  }
  if (month <= currentmonth) return;
  currentmonth = month;
  const bool begun = std::erase(aheadmonths, month) > 0;
  std::erase_if(aheadmonths, [month](int32_t ahead) { return ahead < month; });
  if (!begun) monthpurchase = 0;
}

void Shop::AddPurchase(int price) { monthpurchase = SaturatedSum(GetMonthPurchase(), price); }

int Shop::GetMonthPurchase() {
  CheckNewMonth();
  return monthpurchase;
}

int Shop::LimitOf(AGE bracket) {
  if (bracket == AGE::AGE_OVER20) return kNoLimit;
  return bracket == AGE::AGE_UNDER19 ? kMonthlyLimitUnder19 : kMonthlyLimitUnder15;
}

int Shop::CheckPurchaseLimit(int price) {
  const int limit = GetPurchaseLimit();
  if (limit == kNoLimit) return kAllowed;
  const int total = SaturatedSum(GetMonthPurchase(), price);
  return total < limit ? kAllowed : total;
}

void Shop::SetSaleInfo(const std::shared_ptr<SaleInfo>& info) {
  if (info) mSaleInfoDict.insert_or_assign(info->offerid, info);
}

void Shop::RemoveSaleInfo(const std::shared_ptr<SaleInfo>& info) {
  if (info) RemoveSaleInfo(info->offerid);
}

std::shared_ptr<Shop::SaleInfo> Shop::GetSaleInfo(int offerId) const { return ValueOrDefault(mSaleInfoDict, offerId); }

std::vector<std::shared_ptr<Shop::SaleInfo>> Shop::GetSaleInfoByExcludeId(int excludeId) const {
  std::vector<std::shared_ptr<SaleInfo>> group;
  if (excludeId < 1) return group;
  for (const auto& [offerId, info] : mSaleInfoDict) {
    if (info->excludeid == excludeId) group.push_back(info);
  }
  return group;
}

void Shop::PartnerBadgeAdd(int partnerId) { AddIfNeed(mPartnerBadgeList, static_cast<int16_t>(partnerId)); }

void Shop::PartnerBadgeAdd(const std::vector<int>& partnerIds) {
  for (const int partnerId : partnerIds) PartnerBadgeAdd(partnerId);
}

void Shop::PartnerBadgeRemove(int partnerId) { std::erase(mPartnerBadgeList, static_cast<int16_t>(partnerId)); }

bool Shop::IsPartnerBadgeAttached(int partnerId) const {
  return std::ranges::count(mPartnerBadgeList, static_cast<int16_t>(partnerId)) > 0;
}

std::shared_ptr<Shop::CampaignInfo> Shop::GetCampaignInfo(int id, bool create) {
  if (create && !mCampaignDict.contains(id)) SetCampaignInfo(std::make_shared<CampaignInfo>(CampaignInfo{.id = id}));
  return ValueOrDefault(mCampaignDict, id);
}

void Shop::SetCampaignInfo(const std::shared_ptr<CampaignInfo>& info) {
  if (info) mCampaignDict.insert_or_assign(info->id, info);
}

bool Shop::IsCampaignPoped(int id) const {
  const auto info = ValueOrDefault(mCampaignDict, id);
  return info && info->poped;
}

}  // namespace jorvel::Data::User
