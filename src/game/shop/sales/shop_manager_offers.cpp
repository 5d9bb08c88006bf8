/*
 * Chooses which offer to push to the player: a special offer that a screen asks for, the popup of
 * a normal offer, or the daily sale. Special offers are built straight from the settings, and only
 * the best candidate's record is stored, which is what lets the catalogue list it. The popup picks
 * from the catalogue, in the server's order if there is one. The daily sale walks through the
 * server's list, with its place and current record kept in the save.
 */
#include "engine/base/far_marks.h"
#include "game/core/define/flags.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

using Data::UserData;
using Define::ShopItem::ID;
using Offer = ShopManager::Offer;
using Offers = ShopManager::Offers;
using OfferType = SaleSettingDatas::OfferType;
using Rotation = Data::User::Shop::DailyInfo;
using DailyList = std::vector<SaleSettingDaily::DailyInfo>;

// The city pushes no offer before this stage is cleared.
constexpr int kFirstOfferStage = StageIDHelper::OrderIDToStageID(1, 15);
constexpr int64_t kDaySeconds = 86400;

Data::User::Shop& SavedShop() { return *UserData::Instance().mShop; }

int64_t StartOfGameDay(int64_t now) { return DateTimeUtil::GetDayChangeTime(0, ToDateTime(now)); }

// The newest first; then, among infinite lives, bundles and longer times; otherwise the lower offer id.
bool ComesBefore(const SaleItem& a, const SaleItem& b) {
  const int64_t startA = a.mPlayerSaleInfo->starttime;
  const int64_t startB = b.mPlayerSaleInfo->starttime;
  if (startA != startB) return startA > startB;
  // Lives are compared only if both offers hold them; one without is enough to fall back to the
  // id.
  if (!ItemHelper::HasInfinityHeart(a.mShopData.items) || !ItemHelper::HasInfinityHeart(b.mShopData.items)) {
    return a.mSaleSetting.offerid < b.mSaleSetting.offerid;
  }
  const auto worth = [](const auto& items) {
    return std::pair(items.size() > 1, ItemHelper::InfinityHeartSecond(items));
  };
  // The pair compares the bundle first, so two items with 1800 seconds come before a single item
  // with 7200.
  return worth(a.mShopData.items) > worth(b.mShopData.items);
}

// By insertion: `ComesBefore` is not transitive in a mixed list, which the library's sorts do not allow.
Offers Sorted(Offers offers) {
  // An example of such a circle, with equal starts: a bundle with lives and id 3 beats a single
  // item with lives and id 1, which beats an offer without lives and id 2, which beats the bundle.
  // Insertion still ends there, but the result then depends on the incoming order.
  for (size_t next = 1; next < offers.size(); ++next) {
    for (size_t i = next; i > 0 && ComesBefore(*offers[i], *offers[i - 1]); --i) std::swap(offers[i], offers[i - 1]);
  }
  return offers;
}

// The group, whether the offer is listed in it or only comes ahead of it, and its place there.
std::tuple<size_t, bool, int64_t> PlaceAmong(const std::vector<SaleSettingOfferOrder>& groups, int offerId) {
  // The tuples compare from left to right, and false sorts before true, so offers that only come
  // ahead of a group precede its listed ones. With groups of 20, 10 and of 40, 30, offer 10 gets
  // {0, true, 1}, offer 25 gets {1, false, 25}, and offer 50 comes after both groups as {2, false,
  // 50}.
  for (size_t group = 0; group < groups.size(); ++group) {
    const auto& listed = groups[group].lists;
    const auto found = std::ranges::find(listed, offerId);
    if (found != listed.end()) return {group, true, found - listed.begin()};
  }
  const auto ahead = std::ranges::find_if(groups, [&](const auto& group) { return group.MinOfferId() > offerId; });
  return {ahead - groups.begin(), false, offerId};
}

// The index must be valid, so callers check Follows or reset the rotation first. At least one day
// is needed for the loop in Advance to move forward and end.
int DaysAt(const DailyList& list, const Rotation& rotation) {
  constexpr int kMostDays = 3650;
  return std::clamp(list[rotation.index].days, 1, kMostDays);
}

// Tells whether the saved place still fits the server's list: same length, an index inside it and
// the same offer there. The bounds are tested before the index is used, and passing also means
// that `num` is not 0, which Advance divides by.
bool Follows(const Rotation& rotation, const DailyList& list) {
  return rotation.num == std::ssize(list) && rotation.index >= 0 && rotation.index < rotation.num &&
         rotation.offerid == list[rotation.index].offerid;
}

// Passes the sales that have ended since `end`, and gives the end of the one that runs now.
int64_t Advance(Rotation& rotation, const DailyList& list, int64_t end, int64_t now) {
  // The rotation keeps its pace while the player is away. With sales of 1 and 2 days, if the first
  // ended 2.5 days ago, the second has also passed by 2 days, and the first runs again until 3
  // days after that old end.
  while (end <= now) {
    rotation.index = (rotation.index + 1) % rotation.num;
    rotation.offerid = list[rotation.index].offerid;
    end += DaysAt(list, rotation) * kDaySeconds;
  }
  return end;
}

}  // namespace

Offer ShopManager::GetSpecialOfferItem(int offerId) { return BestSpecialOffer(&Setting::offerid, offerId); }

Offer ShopManager::GetSpecialOfferItemByShopId(ShopId shopId) { return BestSpecialOffer(&Setting::shopid, shopId); }

Offer ShopManager::GetSpecialOfferItem_DoubleChance(bool missileBomb, bool fennickDouble, bool ririvoBall) {
  constexpr ID kRows[] = {ID::DoubleChance1_MB,   ID::DoubleChance1_W,   ID::DoubleChance2_MB_W, ID::DoubleChance1_M,
                          ID::DoubleChance2_MB_M, ID::DoubleChance2_W_M, ID::DoubleChance3};
  // Each flag is one bit, and the rows stand in the order of the sums 1 to 7. The first and third
  // flags give 1 + 4 = 5, which picks the fifth row, DoubleChance2_MB_M.
  const int chosen = missileBomb + fennickDouble * 2 + ririvoBall * 4;
  return chosen == 0 ? nullptr : GetSpecialOfferItemByShopId(kRows[chosen - 1]);
}

// `key` names the field to match, so offer ids and shop rows share one search.
Offer ShopManager::BestSpecialOffer(int32_t Setting::* key, int value) {
  const int64_t now = DateTimeUtil::NowSeconds();
  Offers offers;
  for (const Setting* setting : AllSettings()) {
    if (setting->offertype != OfferType::SPECIAL || setting->*key != value) continue;
    if (const Offer offer = GetSpecialOfferItemSub(*setting, now)) offers.push_back(offer);
  }
  if (offers.empty()) return nullptr;
  const Offer best = Sorted(std::move(offers)).front();
  // Only the winner is stored; the new records of the other candidates are dropped with them.
  if (StoreIfNeeded(*best)) UserData::Instance().SaveShopData();
  return best;
}

Offer ShopManager::GetSpecialOfferItemSub(const Setting& setting, int64_t now) {
  // Even a running sale is not pushed once a whole new one would no longer fit.
  const int64_t end = NewSaleEnd(setting, now);
  if (now < setting.starttime || (end != 0 && end < now)) return nullptr;
  // Must run before GetSaleInfo, as it drops the record of an earlier day so that a new sale can
  // begin.
  if (setting.shopid == ShopId(ID::OfferHeartSingle) && !SpecialOfferItemProc_SellHeartSingle(setting, now)) {
    return nullptr;
  }
  const std::shared_ptr<SaleInfo> info = GetSaleInfo(setting, now);
  // Asked after the record is known to be valid, since this check may reset the showings counted
  // in it.
  if (!info || !CheckOfferConditions(setting)) return nullptr;
  const Offer offer = CreateSaleItem(setting, info);
  return offer->IsOnSale() ? offer : nullptr;
}

// Once a game day.
bool ShopManager::SpecialOfferItemProc_SellHeartSingle(const Setting& setting, int64_t now) {
  const auto last = SavedShop().GetSaleInfo(setting.offerid);
  if (last && TakeBackFarSaleMarks(*last, now, NewSaleEnd(setting, now))) UserData::Instance().SaveShopData();
  // A sale that began in this game day blocks another, whether it was bought or not.
  if (last && last->starttime >= StartOfGameDay(now)) return false;
  SavedShop().RemoveSaleInfo(setting.offerid);
  return true;
}

Offers ShopManager::GetOfferList(OfferType type) {
  return Sorted(Select([type](const SaleItem& offer) {
    return offer.mSaleSetting.offertype == type && offer.IsOnSale() && CheckOfferConditions(offer.mSaleSetting);
  }));
}

// Works on a copy, so that leaving out other segments' groups does not touch the server's list.
// Groups with the same id keep their order of arrival.
std::vector<SaleSettingOfferOrder> ShopManager::GetOfferOrderSetting() {
  std::vector<SaleSettingOfferOrder> groups = statics().mServerOfferOrderSetting;
  std::erase_if(groups, [rank = GetMySegmentARPPU()](const auto& group) { return !group.CheckSegment(rank); });
  std::ranges::stable_sort(groups, {}, &SaleSettingOfferOrder::groupid);
  return groups;
}

// The place depends only on the groups and the offer id, so once groups apply, the newest-first
// order of GetOfferList no longer counts.
Offers ShopManager::SortOfferOrder(const std::vector<SaleSettingOfferOrder>& groups, Offers offers) {
  std::ranges::stable_sort(offers, {},
                           [&](const Offer& offer) { return PlaceAmong(groups, offer->mSaleSetting.offerid); });
  return offers;
}

// A new offer pops up at its first chance; any other only if none has on this game day.
Offer ShopManager::GetOfferPopupItem() {
  const auto stage = UserData::Instance().mStages->GetPuzzleStageSave(kFirstOfferStage, Define::City::TimeZone::Day);
  if (!stage->IsClear()) return nullptr;
  Offers offers = GetOfferList(OfferType::NORMAL);
  if (offers.empty()) return nullptr;
  if (const auto groups = GetOfferOrderSetting(); !groups.empty()) offers = SortOfferOrder(groups, std::move(offers));
  const int64_t now = DateTimeUtil::NowSeconds();
  // A mark far ahead of now would otherwise pass for a showing of today.
  if (TakeBackFarMark(SavedShop().mPoppedTime, now, "The last offer's showing")) UserData::Instance().SaveShopData();
  const bool poppedToday = SavedShop().mPoppedTime >= StartOfGameDay(now);
  // Only the front offer is considered, so a new offer further back waits. The showing is not
  // recorded here.
  return offers.front()->mPlayerSaleInfo->popcount == 0 || !poppedToday ? offers.front() : nullptr;
}

// GetDailySaleItem takes the first entry of the list without a check, and relies on this test for
// there being one.
bool ShopManager::EnableDailySale() {
  return statics().mServerDailySetting && !statics().mServerDailySetting->lists.empty();
}

// Searches the server's settings only; a daily setting in the master table is not used.
const ShopManager::Setting* ShopManager::GetSaleSettingDataForDaily(int offerId) {
  for (const Setting& setting : statics().mServerSaleSetting.datas) {
    if (setting.offertype == OfferType::DAILY && setting.offerid == offerId && CanSell(setting)) return &setting;
  }
  return nullptr;
}

Offer ShopManager::GetDailySaleItem(bool checkTutorial) {
  const bool introduced = UserData::Instance().mPlayer->TutorialFlag.IsOn(Define::TutorialFlag::Id::DailySale);
  if ((checkTutorial && !introduced) || !EnableDailySale()) return nullptr;

  const DailyList& list = statics().mServerDailySetting->lists;
  const int64_t now = DateTimeUtil::NowSeconds();
  Rotation& rotation = SavedShop().mDailyInfo;
  // Without saved daily info, the rotation's offer id is not looked up.
  const auto record = SavedShop().ExistDailyInfo() ? SavedShop().GetSaleInfo(rotation.offerid) : nullptr;
  // A sale that a clock once far ahead began is today's, bought or not.
  if (record && Follows(rotation, list) &&
      TakeBackFarSaleMarks(*record, now, DateTimeUtil::GetDayChangeTime(DaysAt(list, rotation), ToDateTime(now)))) {
    UserData::Instance().SaveShopData();
  }

  Offer offer;
  // A running sale goes on to its end even if the server's list has changed. If its setting is
  // gone, there is no daily offer until that end.
  if (record && now < record->endtime) {
    if (const Setting* setting = GetSaleSettingDataForDaily(rotation.offerid)) offer = CreateSaleItem(*setting, record);
  } else if (record && Follows(rotation, list)) {
    // Advance moves the saved rotation before BeginDailySale reads the offer id from it. The end
    // is counted from the last sale's end, not from now.
    offer = BeginDailySale(now, Advance(rotation, list, record->endtime, now));
  } else {
    // A list that no longer fits starts from its first entry; one that fits but lacks a record
    // keeps its place.
    if (!Follows(rotation, list)) rotation = {static_cast<int>(list.size()), 0, list[0].offerid};
    offer = BeginDailySale(now, DateTimeUtil::GetDayChangeTime(DaysAt(list, rotation), ToDateTime(now)));
  }
  // A sold-out sale is hidden but keeps its record, so the next one waits for its end.
  return offer && !offer->IsSoldOut() ? offer : nullptr;
}

Offer ShopManager::BeginDailySale(int64_t now, int64_t endTime) {
  const Setting* setting = GetSaleSettingDataForDaily(SavedShop().mDailyInfo.offerid);
  if (!setting) return nullptr;
  // The record of an earlier turn must go first, or GetSaleInfo could take it for a sale that is
  // over.
  SavedShop().RemoveSaleInfo(setting->offerid);
  const std::shared_ptr<SaleInfo> info = GetSaleInfo(*setting, now);
  if (!info) return nullptr;
  // The rotation's end replaces the one GetSaleInfo took from the setting, though the setting's
  // own duration still had to fit for a record to be made.
  info->endtime = endTime;
  SavedShop().SetSaleInfo(info);
  UserData::Instance().SaveShopData();
  return CreateSaleItem(*setting, info);
}

}  // namespace jorvel
