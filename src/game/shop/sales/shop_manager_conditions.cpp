/*
 * Decides whether an offer may start, go on or be pushed, by testing its setting's conditions
 * against the player's save. A table of rules maps each condition type to the number of parameters
 * it reads and to its test; HasAllParameters must pass before a test runs. CheckSaleConditions
 * guards the start of a sale, CheckOnSaleConditions a running one and CheckOfferConditions its
 * showing. Some tests also write to the player's saved record of the offer, so asking is not
 * always free of effects.
 */
#include "engine/base/far_marks.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/random.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/commerce/act_record.h"
#include "game/save/commerce/ad.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

using Data::User::Ad;
using Define::City::TimeZone;
using Params = std::span<const int32_t>;
using Type = SaleSettingDatas::ConditionType;

// As a parameter: no bound, or no test.
constexpr int kAny = -1;

const Data::User::ActRecord& Acts() { return *TheSave().mActRecord; }

// From `min` up to, but without, `max`.
bool Within(double value, int min, int max) { return (min == kAny || value >= min) && (max == kAny || value < max); }
// Takes the first two parameters as the bounds, so a rule that uses it must require at least two.
bool Within(double value, Params p) { return Within(value, p[0], p[1]); }

// Rounded, for 4.99 is a little less than that as a float.
double Cents(float dollars) { return std::round(dollars * 100.0); }

// Counts full spans of 24 hours, so 47 hours give 1.
int64_t WholeDaysSince(int64_t time) { return (DateTimeUtil::NowSeconds() - time) / 86400; }
int64_t DatesSince(int64_t time) { return DateTimeUtil::BetweenDays0(ToDateTime(time), DateTimeUtil::Now()); }

// Draws afresh on each call, so two questions about the same offer may get different answers.
// Draws start at 1: 0 percent cannot win, and 100 always does.
bool Wins(int percent) { return Types::Random().Range(1, 100) <= percent; }

bool BoughtLastWithin(Params p) {
  const int64_t last = Acts().GetLastPurchaseTime();
  // A negative time means no purchase, and then the rule fails even if both bounds are open.
  return last >= 0 && Within(WholeDaysSince(last), p);
}

// City, time zone, a stage that is cleared, and one that is not.
bool IsBetweenStages(Params p) {
  // Whatever is not the night's number counts as day, -1 included.
  const TimeZone zone = p[1] == static_cast<int>(TimeZone::Night) ? TimeZone::Night : TimeZone::Day;
  const auto cleared = [&](int order) {
    return TheSave().mStages->GetPuzzleStageSave(StageIDHelper::OrderIDToStageID(p[0], order), zone)->IsClear();
  };
  // Either stage may be left out with -1. With 10 and 15, the rule holds while stage 10 is cleared
  // and stage 15 is not.
  return (p[2] == kAny || cleared(p[2])) && (p[3] == kAny || !cleared(p[3]));
}

// `zones` is 0 for both, or a time zone.
int StarsIn(int cityId, int zones) {
  // Without a city the player's total is used, and `zones` has no effect.
  if (cityId == kAny) return ThePlayer().GetTotalGetStar();
  int stars = 0;
  for (const auto& stage : TheSave().mStages->GetExistCityStageSaves(cityId)) {
    // The day's puzzle is at index 0 and the night's at 1. A stage with 3 stars by day and 2 by
    // night adds 5 for both zones, or 3 or 2 for one.
    if (zones == 0 || zones == static_cast<int>(TimeZone::Day)) stars += stage->mPuzzleStages[0]->Star();
    if (zones == 0 || zones == static_cast<int>(TimeZone::Night)) stars += stage->mPuzzleStages[1]->Star();
  }
  return stars;
}

bool IsOutOfLives() { return TheSave().mItem->LifeCount() <= 0; }
bool FreeHeartsUsedUp() { return TheSave().mAd->mFlags.IsOn(Define::AdFlag::Id::FreeHeartLimitOver); }

// The template argument names the counter to test. The day's counts are updated first, because the
// field is then read directly. The limit itself is excluded: 3 holds after 0, 1 or 2 views, and -1
// sets no limit.
template <int32_t Ad::* kCount>
bool WatchedFewerToday(Params p) {
  Ad& ad = *TheSave().mAd;
  ad.UpdateViewCountDay();
  return Within(ad.*kCount, kAny, p[0]);
}

// Both ends are included here, unlike in Within: 25 and 31 still hold on the 31st. The first day
// must not be after the second, as 25 and 5 together match no day.
bool IsInDaysOfMonth(Params p) {
  const int day = DateTimeUtil::Now().day();
  return (p[0] == kAny || day >= p[0]) && (p[1] == kAny || day <= p[1]);
}

// Needs a past membership whose end has been reached. One that ended 50 hours ago counts as 2
// days, so bounds of 0 and 3 hold.
bool MembershipLapsedWithin(Params p) {
  const auto& purchase = TheSave().mShop->mVipInfo.purchase;
  return purchase.count > 0 && purchase.expiretime <= DateTimeUtil::NowSeconds() &&
         Within(WholeDaysSince(purchase.expiretime), p);
}

bool MembershipOfferedDaysAgo(Params p) {
  // A reference, so that a mark taken back changes the save's own value, which is then written.
  int64_t& shown = TheSave().mShop->mVipInfo.showoffertime;
  if (TakeBackFarMark(shown, DateTimeUtil::NowSeconds(), "The membership's last offer")) TheSave().SaveShopData();
  return DatesSince(shown) >= p[0];
}

// Any saved record with an id in the range, both ends included, makes the rule fail, whether that
// sale still runs or is over. If either end is -1 there is no test.
bool HasHadNoOffer(Params p) {
  if (p[0] == kAny || p[1] == kAny) return true;
  return std::ranges::none_of(TheSave().mShop->mSaleInfoDict,
                              [&](const auto& entry) { return p[0] <= entry.first && entry.first <= p[1]; });
}

bool Always(Params) { return true; }

// `parameters` must cover the highest index that `holds` reads, because the span does not check
// its indices. Purchase amounts are compared in cents: bounds of 499 and 1000 with 30 days hold
// for at least 4.99 and less than 10.00 spent in that time.
struct Rule {
  Type type;
  size_t parameters;
  bool (*holds)(Params p);
};

// Most take a range, and then the days to look back. docs/shop.md lists the parameters.
constexpr Rule kRules[] = {
    {Type::PurchaseAmount, 3, [](Params p) { return Within(Cents(Acts().GetPurchaseAmount(p[2])), p); }},
    {Type::PurchaseMax, 3, [](Params p) { return Within(Cents(Acts().GetPurchaseMax(p[2])), p); }},
    {Type::PurchaseARPPU, 3, [](Params p) { return Within(Cents(Acts().GetPurchaseARPPU(p[2])), p); }},
    {Type::PurchaseCount, 3, [](Params p) { return Within(Acts().GetPurchaseCount(p[2]), p); }},
    {Type::BuyCount, 4, [](Params p) { return Within(Acts().GetBuyCount(p[0], p[3]), p[1], p[2]); }},
    {Type::UniqueItem, 1, [](Params p) { return TheSave().mItem->CheckHaveUniqueItem(p[0]); }},
    {Type::PurchaseFrequency, 2, BoughtLastWithin},
    {Type::SubscriptionContinue, 0, [](Params) { return false; }},
    {Type::EventStageClear, 4, IsBetweenStages},
    {Type::StageClear, 4, IsBetweenStages},
    {Type::StarGet, 4, [](Params p) { return Within(StarsIn(p[0], p[1]), p[2], p[3]); }},
    {Type::LatelyStageClear, 3, [](Params p) { return Within(Acts().GetProgressStage(p[2]), p); }},
    {Type::LatelyStarGet, 3, [](Params p) { return Within(Acts().GetProgressStar(p[2]), p); }},
    {Type::ConsumeCoin, 3, [](Params p) { return Within(Acts().GetCoinConsumeAmount(p[2]), p); }},
    {Type::ConsumeCoinARPPU, 3, [](Params p) { return Within(Acts().GetCoinConsumeARPPU(p[2]), p); }},
    {Type::ConsumeCoinCount, 3, [](Params p) { return Within(Acts().GetCoinConsumeCount(p[2]), p); }},
    {Type::ConsumeItem, 4, [](Params p) { return Within(Acts().GetItemConsumeCount(p[0], p[3]), p[1], p[2]); }},
    {Type::ElapsedDays, 2, [](Params p) { return Within(WholeDaysSince(ThePlayer().StartTime), p); }},
    {Type::SelectCountry, 1, [](Params p) { return ThePlayer().Country == p[0]; }},
    {Type::SellHeartSingle, 0, [](Params) { return IsOutOfLives() && FreeHeartsUsedUp(); }},
    {Type::HeartBargain, 0, [](Params) { return IsOutOfLives(); }},
    {Type::AdPresentCountDay, 1, WatchedFewerToday<&Ad::mPresentCountDay>},
    {Type::AdBeforePuzzleCountDay, 1, WatchedFewerToday<&Ad::mPreMovieCountDay>},
    {Type::AdPuzzleCoinDoubleUpCountDay, 1, WatchedFewerToday<&Ad::mCoinDoubleUpCountDay>},
    {Type::AdPuzzleForceCountDay, 1, WatchedFewerToday<&Ad::mPuzzleForceCountDay>},
    {Type::AdFreeHeartCountDay, 1, WatchedFewerToday<&Ad::mFreeHeartCountDay>},
    {Type::AdRatio, 1, [](Params p) { return p[0] == kAny || Wins(p[0]); }},
    {Type::StayCity, 1, [](Params p) { return p[0] == kAny || ThePlayer().mCurrentCityID == p[0]; }},
    {Type::VipBuyCount, 2, [](Params p) { return Within(TheSave().mShop->mVipInfo.Purchasecount(), p); }},
    {Type::VipExpiredDays, 2, MembershipLapsedWithin},
    {Type::VipOfferPassedDays, 1, MembershipOfferedDaysAgo},
    {Type::DayPeriod, 2, IsInDaysOfMonth},
    {Type::ExceptDayPeriod, 2, [](Params p) { return (p[0] == kAny && p[1] == kAny) || !IsInDaysOfMonth(p); }},
    {Type::ExceptSelectCountry, 1, [](Params p) { return ThePlayer().Country != p[0]; }},
    {Type::ExceptOffer, 2, HasHadNoOffer},
    {Type::VipState, 0, Always},
    {Type::PurchaseARPPURank, 2,
     [](Params p) { return ShopManager::GetMySegmentARPPU() == p[0] && (p[1] == kAny || Wins(p[1])); }},
    // These three go by the player's record of the offer, and have tests of their own.
    {Type::OfferLimit, 2, Always},
    {Type::ExcludeMultiCanceler, 3, Always},
    {Type::Interval, 1, Always},
};

// A type that a newer server knows, and this game does not, holds.
Rule RuleOf(Type type) {
  // Returned by value, since the fallback rule exists only here. It asks for no parameters, so an
  // unknown type does not make CanSell refuse the setting either.
  const Rule* rule = std::ranges::find(kRules, type, &Rule::type);
  return rule == std::end(kRules) ? Rule{type, 0, Always} : *rule;
}

// An offer is pushed so many times, and as many again after a rest of more than so many dates.
bool CheckCondition_OfferLimit(int offerId, int showings, int restDays) {
  // Without a record the count is 0. With 3 showings and 7 rest days, counts 0 to 2 pass, and a
  // count of 3 fails until more than 7 dates lie behind the last showing. With a rest of -1 the
  // offer does not come back.
  const auto info = TheSave().mShop->GetSaleInfo(offerId);
  if (Within(info ? info->popcount : 0, kAny, showings)) return true;
  if (!info || restDays == kAny || DatesSince(info->poptime) <= restDays) return false;
  // Starts a new round in the player's record, so a mere question can change it. A count of 0 also
  // makes GetOfferPopupItem treat the offer as new.
  info->popcount = 0;
  info->poptime = 0;
  return true;
}

// The offer popup counts the group's dismissals, and holds it back once they reach the threshold.
bool CheckCondition_ExcludeMultiCanceler(int offerId, int group, int threshold, int hours) {
  // Besides answering, this notes in the record which group the offer belongs to and how long a
  // hold the next dismissal would bring. With no record, a negative group or less than one hour,
  // it passes and changes nothing.
  const auto info = TheSave().mShop->GetSaleInfo(offerId);
  if (group < 0 || hours < 1 || !info) return true;
  info->excludeid = group;
  info->HasDoubtRestrictHour = 0;
  const int64_t now = DateTimeUtil::NowSeconds();
  // A hold set now could reach no further than `hours` ahead, which gives the limit for a
  // believable mark.
  if (TakeBackFarMark(info->restricttime, now, now + int64_t{hours} * 3600, "An offer's hold")) {
    TheSave().SaveShopData();
  }
  if (now < info->restricttime) return false;
  // The 1 stands for the dismissal that may come next: with a threshold of 3 and 2 dismissals so
  // far, 2 + 1 reaches it, and the hours are noted.
  if (info->cancelnum + 1 >= threshold) info->HasDoubtRestrictHour = hours;
  return true;
}

// The A/B group, and the lottery of the player's spending segment.
bool IsTargeted(const ShopManager::Setting& setting) {
  if (setting.abtest != SaleSettingDatas::ABType::NONE && setting.abtest != ShopManager::GetMyABType()) return false;
  if (setting.segments.empty()) return true;
  const auto segment = static_cast<size_t>(ShopManager::GetMySegment());
  // The segment picks its own percentage: with 0, 50 and 100, a player in segment 1 wins half the
  // draws. The bounds test must come before the index.
  return segment < setting.segments.size() && Wins(setting.segments[segment]);
}

}  // namespace

bool ShopManager::HasAllParameters(const Condition& condition) {
  return condition.param.size() >= RuleOf(condition.type).parameters;
}

// Too few parameters count as a failed condition. ExcludeMultiCanceler is handled apart because it
// needs the offer id, which the table's tests do not receive.
bool ShopManager::CheckCondition(int offerId, const Condition& condition) {
  if (!HasAllParameters(condition)) return false;
  const Params p = condition.param;
  if (condition.type == Type::ExcludeMultiCanceler) {
    return CheckCondition_ExcludeMultiCanceler(offerId, p[0], p[1], p[2]);
  }
  return RuleOf(condition.type).holds(p);
}

// Only these types can stop a sale that already runs. The others were settled at its start, so a
// purchase made since, or another draw of AdRatio, does not take the offer away.
bool ShopManager::CheckConditionOnSale(int offerId, const Condition& condition) {
  constexpr Type kLasting[] = {Type::VipBuyCount, Type::VipExpiredDays, Type::VipOfferPassedDays,
                               Type::ExcludeMultiCanceler};
  return std::ranges::count(kLasting, condition.type) == 0 || CheckCondition(offerId, condition);
}

bool ShopManager::CheckConditionForOffer(int offerId, const Condition& condition) {
  if (condition.type != Type::OfferLimit) return true;
  return HasAllParameters(condition) && CheckCondition_OfferLimit(offerId, condition.param[0], condition.param[1]);
}

// At least the given number of dates must have passed since the sale began; the count starts from
// its start, not its end.
bool ShopManager::CheckCondition_Interval(const Condition& condition, int64_t saleStart) {
  return HasAllParameters(condition) && Within(DatesSince(saleStart), condition.param[0], kAny);
}

// The targeting comes first, so an offer that loses its draw does not reach the conditions that
// write to the record.
bool ShopManager::CheckSaleConditions(const Setting& setting) {
  return IsTargeted(setting) && std::ranges::all_of(setting.conditions, [&](const Condition& condition) {
           return CheckCondition(setting.offerid, condition);
         });
}

bool ShopManager::CheckOnSaleConditions(const Setting& setting) {
  return std::ranges::all_of(setting.conditions, [&](const Condition& condition) {
    // Offers with this condition are targeted again, draw included, while they run: a player who
    // has moved to a segment of 0 percent loses them. Other offers keep the result from their
    // start.
    if (condition.type == Type::ExcludeMultiCanceler && !IsTargeted(setting)) return false;
    return CheckConditionOnSale(setting.offerid, condition);
  });
}

// A failure only keeps the offer from being shown; its record and its sale go on.
bool ShopManager::CheckOfferConditions(const Setting& setting) {
  return std::ranges::all_of(setting.conditions, [&](const Condition& condition) {
    return CheckConditionForOffer(setting.offerid, condition);
  });
}

// Gives the first match, as a pointer into the setting, or null.
const ShopManager::Condition* ShopManager::HaveConditionType(const Setting& setting, ConditionType type) {
  const auto found = std::ranges::find(setting.conditions, type, &Condition::type);
  return found == setting.conditions.end() ? nullptr : &*found;
}

// The tests of these two types keep their state in the offer's saved record, and without one
// neither has counts or holds to go by.
bool ShopManager::NeedSaveCondition(const Condition& condition) {
  return condition.type == Type::OfferLimit || condition.type == Type::ExcludeMultiCanceler;
}

bool ShopManager::NeedSaveConditions(const Setting& setting) {
  return std::ranges::any_of(setting.conditions, NeedSaveCondition);
}

}  // namespace jorvel
