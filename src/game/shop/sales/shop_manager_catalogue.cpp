/*
 * Turns the master table's and the server's sale settings into a catalogue of offers that carry
 * the player's own record. The server's settings are gathered one by one and come into use
 * together at UpdateServerSaleSettingEnd. CreateOnSaleDict then passes each usable setting through
 * GetSaleInfo, which finds or makes the record, and CreateSaleItem, which joins it to its shop
 * row, and StoreIfNeeded puts the records worth keeping into the save. The queries filter the
 * finished catalogue through Select, and the segment helpers rate the player by recent purchases.
 */
#include "engine/base/far_marks.h"
#include "engine/prefab/fields.h"
#include "engine/scene/scene.h"
#include "game/core/time/date_time_util.h"
#include "game/master/master_tables.h"
#include "game/save/commerce/act_record.h"
#include "game/save/items/item.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

using Data::UserData;
using Define::Item::Id;
using OfferType = SaleSettingDatas::OfferType;
using Setting = ShopManager::Setting;

constexpr int kSegmentDays = 30;
// The limits cut the amounts into one segment more than there are limits.
constexpr size_t kSegments = ShopManager::mSegmentTbl.size() + 1;

// In a row, the first id of each kind of unique item stands for the next of the setting's own.
constexpr std::pair<Define::Item::AnyId, std::vector<int32_t> Setting::*> kPlaceholders[] = {
    {Id::Partner, &Setting::partnerid}, {Id::PlayerIcon, &Setting::iconid}, {Id::Photoframe, &Setting::frameid}};

Data::User::Shop& SavedShop() { return *UserData::Instance().mShop; }

// Finds the first limit that is not below the amount, so an amount equal to a limit stays in the
// lower segment. With limits of 5 and 20, say, 5 gives 0, 6 gives 1 and 21 gives 2. The limits
// must be in ascending order for the search to work.
int SegmentOf(float dollars) {
  const auto& limits = ShopManager::mSegmentTbl;
  return static_cast<int>(std::ranges::lower_bound(limits, dollars) - limits.begin());
}

// One owned item is enough to bar the whole offer, even if its other items are still missing.
bool OwnsAnyOf(const Setting& setting) {
  for (const auto& [placeholder, ids] : kPlaceholders) {
    for (const int id : setting.*ids) {
      if (UserData::Instance().mItem->CheckHaveUniqueItem(id)) return true;
    }
  }
  return false;
}

// Gives the n-th placeholder of a kind the n-th id of the setting's list. Only the offer's own
// copy of the row changes; the master table keeps its placeholders.
void FillPlaceholders(SaleItem& offer) {
  for (const auto& [placeholder, ids] : kPlaceholders) {
    auto next = (offer.mSaleSetting.*ids).begin();
    for (ShopItemDatas::Item& item : offer.mShopData.items) {
      if (item.itemid != placeholder) continue;
      // There is no bounds check here: CanSell has already refused rows with more placeholders
      // than the setting has ids.
      item.itemid = *next++;
      // A partner that is sold again is news again.
      if (placeholder.id() == Id::Partner && offer.mPlayerSaleInfo->mUpdate) {
        SavedShop().PartnerBadgeRemove(item.itemid);
      }
    }
  }
}

bool WillEnd(const SaleItem& offer) { return offer.IsOnSale() && offer.HaveEndTime(); }

}  // namespace

REGISTER_COMPONENT(ShopManager);

void ShopManager::LateAwake() { sceneObject().MoveToScene(Scene::Persistent()); }

// Null if the table is not loaded or has no such row. The pointer leads into the table and must
// not outlive it.
const ShopManager::Row* ShopManager::FindRow(ShopId shopId) {
  const auto& table = Masters().mShopItemDatas;
  return table && table->datas.contains(shopId.number) ? &table->datas.at(shopId.number) : nullptr;
}

// The setting stays in the waiting list, unseen by the catalogue, until
// UpdateServerSaleSettingEnd. The two times are ignored, as the setting's own start and end count.
// If two schedules bring the same offer id, the later schedule number is kept.
void ShopManager::UpdateServerSaleSetting(const Setting& setting, int64_t /*startTime*/, int64_t /*endTime*/,
                                          int scheduleId) {
  statics().mTempList.push_back(setting);
  statics().mOfferScheduleID[setting.offerid] = scheduleId;
}

// The order of arrival matters, since GetOrderSetting takes the first entry that fits.
void ShopManager::UpdateServerOrderSetting(const SaleSettingOrder& order) {
  statics().mServerOrderSetting.push_back(order);
}

void ShopManager::UpdateServerDailySetting(const SaleSettingDaily& daily) { statics().mServerDailySetting = daily; }

void ShopManager::UpdateServerOfferOrderSetting(const SaleSettingOfferOrder& group) {
  statics().mServerOfferOrderSetting.push_back(group);
}

// Replaces the whole former list, and the exchange leaves the waiting list empty for the next
// batch. Setting pointers taken from AllSettings before this call are no longer valid after it.
void ShopManager::UpdateServerSaleSettingEnd() {
  statics().mServerSaleSetting.datas = std::exchange(statics().mTempList, {});
}

// Resets all the static state but the catalogue, which is moved out before the assignment and so
// survives it. Its offers stay until CreateOnSaleDict runs again.
void ShopManager::ClearServerSaleSetting() { statics() = {.mSaleDict = std::move(statics().mSaleDict)}; }

// The gate that later code relies on: after it, the row exists, each segment has its percentage,
// each placeholder has an id, and each condition has the parameters its rule reads. An empty
// segment list is allowed and means that there is no lottery.
bool ShopManager::CanSell(const Setting& setting) {
  const Row* row = FindRow(setting.shopid);
  if (!row || (!setting.segments.empty() && setting.segments.size() < kSegments)) return false;
  for (const auto& [placeholder, ids] : kPlaceholders) {
    // A row with two partner placeholders and a setting with one partner id compares 2 > 1 and is
    // refused.
    if (std::ranges::count(row->items, placeholder.number, &ShopItemDatas::Item::itemid) > std::ssize(setting.*ids)) {
      return false;
    }
  }
  return std::ranges::all_of(setting.conditions, HasAllParameters);
}

// The table's settings come before the server's, which gives them precedence where the first match
// wins. The pointers lead into both sources, so use them before either is replaced.
std::vector<const Setting*> ShopManager::AllSettings() {
  std::vector<const Setting*> settings;
  for (const SaleSettingDatas* source : {Masters().mSaleSettingDatas.get(), &statics().mServerSaleSetting}) {
    if (!source) continue;
    for (const Setting& setting : source->datas) {
      if (CanSell(setting)) settings.push_back(&setting);
    }
  }
  return settings;
}

void ShopManager::CreateOnSaleDict() {
  auto& catalogue = statics().mSaleDict;
  catalogue.clear();
  const int64_t now = DateTimeUtil::NowSeconds();
  bool stored = false;
  for (const Setting* setting : AllSettings()) {
    // The first setting that yields an offer takes the offer id. A later one with the same id
    // still gets its chance if the earlier ones yielded none.
    if (setting->offertype == OfferType::DAILY || catalogue.contains(setting->offerid)) continue;
    // A special offer is listed only once a screen has started it.
    if (setting->offertype == OfferType::SPECIAL && !SavedShop().GetSaleInfo(setting->offerid)) continue;
    const Offer offer = CreateSaleItem(*setting, GetSaleInfo(*setting, now));
    if (!offer) continue;
    // The call stands on the right of |=, which does not short-circuit, so each offer is stored
    // even after an earlier one has set the flag. The save itself is then written once, after the
    // loop.
    stored |= StoreIfNeeded(*offer);
    catalogue[setting->offerid] = offer;
  }
  if (stored) UserData::Instance().SaveShopData();
  UserData::Instance().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Shop_Partner, IsNeedPartnerBadge() ? 1 : 0);
}

// As though the offer began now: what was bought and dismissed under the far marks stays so.
bool ShopManager::TakeBackFarSaleMarks(SaleInfo& info, int64_t now, int64_t end) {
  bool takenBack = TakeBackFarMark(info.starttime, now, "An offer's start");
  // An end of 0 means that the sale has none, so there is no mark to take back.
  if (info.endtime != 0) takenBack |= TakeBackFarMark(info.endtime, now, end, "An offer's end");
  takenBack |= TakeBackFarMark(info.poptime, now, "An offer's last showing");
  return takenBack;
}

// The end that a sale begun now would have; 0 if it has none. If the setting closes before the
// full duration fits, the result is already past, which makes callers refuse the sale instead of
// starting a short one: 48 hours with only 24 left gives now - 1. A setting that closes exactly at
// the computed end still fits.
int64_t ShopManager::NewSaleEnd(const Setting& setting, int64_t now) {
  if (setting.duration == SaleItem::kUnlimited) return setting.endtime;
  const int64_t end = now + int64_t{setting.duration} * 3600;
  return setting.endtime != 0 && setting.endtime < end ? now - 1 : end;
}

// Returns the record under which the offer runs now, or null. A record with the setting's resale
// id goes on, one with another resale id is replaced by a fresh one without asking the sale
// conditions, and with no record the conditions decide. A new record is not in the save yet;
// StoreIfNeeded or BeginDailySale puts it there.
std::shared_ptr<ShopManager::SaleInfo> ShopManager::GetSaleInfo(const Setting& setting, int64_t now) {
  std::shared_ptr<SaleInfo> info = SavedShop().GetSaleInfo(setting.offerid);
  if (info && TakeBackFarSaleMarks(*info, now, NewSaleEnd(setting, now))) UserData::Instance().SaveShopData();

  const Condition* interval = HaveConditionType(setting, ConditionType::Interval);
  const bool over = info && (SaleItem::IsSoldOut(setting, *info) || !SaleItem::IsInSaleTime(setting, *info));
  // Once the interval has passed, dropping the finished record makes the offer count as new, so it
  // must meet the sale conditions again.
  if (over && interval && CheckCondition_Interval(*interval, info->starttime)) {
    SavedShop().RemoveSaleInfo(setting.offerid);
    info = nullptr;
  }

  if (info && info->resaleid == setting.resaleid) {
    if (!CheckOnSaleConditions(setting)) return nullptr;
    // Cleared so that StoreIfNeeded does not store a continuing sale again.
    info->mNew = info->mUpdate = false;
  } else {
    const bool resale = info != nullptr;
    if (!resale && !CheckSaleConditions(setting)) return nullptr;
    info = std::make_shared<SaleInfo>(SaleInfo{.offerid = setting.offerid,
                                               .resaleid = setting.resaleid,
                                               .starttime = now,
                                               .endtime = NewSaleEnd(setting, now),
                                               .mNew = !resale,
                                               .mUpdate = resale});
  }

  // This also turns away a new record whose end NewSaleEnd put in the past.
  const bool running = now >= setting.starttime && (info->endtime == 0 || now <= info->endtime);
  return running && !OwnsAnyOf(setting) ? info : nullptr;
}

// Accepts a null record, so the result of GetSaleInfo can be passed straight in. CanSell comes
// first because the dereference of FindRow and the filling of placeholders depend on it.
ShopManager::Offer ShopManager::CreateSaleItem(const Setting& setting, std::shared_ptr<SaleInfo> info) {
  if (!info || !CanSell(setting)) return nullptr;
  const Row& row = *FindRow(setting.shopid);
  // The record is moved into the offer; from here on it is reached only through mPlayerSaleInfo.
  const Offer offer = std::make_shared<SaleItem>(SaleItem{setting, row, std::move(info), {}});
  if (!row.productid.empty()) offer->mPItem = ProductOf(row);
  FillPlaceholders(*offer);
  return offer;
}

// A resale is always stored, a new sale only if the offer asks for it, a continuing one not at
// all. The caller must save the shop data when this returns true.
bool ShopManager::StoreIfNeeded(const SaleItem& offer) {
  const bool needed = offer.mPlayerSaleInfo->mUpdate || (offer.mPlayerSaleInfo->mNew && offer.NeedSaveSaleInfo());
  if (needed) SavedShop().SetSaleInfo(offer.mPlayerSaleInfo);
  return needed;
}

ShopManager::Offers ShopManager::Select(const std::function<bool(const SaleItem&)>& wanted) {
  Offers offers;
  for (const auto& [offerId, offer] : GetSaleDict()) {
    if (wanted(*offer)) offers.push_back(offer);
  }
  return offers;
}

ShopManager::Offers ShopManager::GetSaleItemByShopId(ShopId shopId, bool onSaleOnly) {
  return Select(
      [&](const SaleItem& offer) { return offer.mSaleSetting.shopid == shopId && (!onSaleOnly || offer.IsOnSale()); });
}

ShopManager::Offers ShopManager::GetSaleItemByOfferId(int offerId, bool onSaleOnly) {
  return Select([&](const SaleItem& offer) {
    return offer.mSaleSetting.offerid == offerId && (!onSaleOnly || offer.IsOnSale());
  });
}

ShopManager::Offers ShopManager::GetIncludeItemSaleItem(const std::vector<Id>& items) {
  const auto wanted = [&](const auto& item) { return std::ranges::count(items, static_cast<Id>(item.itemid)) > 0; };
  return Select([&](const SaleItem& offer) { return std::ranges::any_of(offer.mShopData.items, wanted); });
}

ShopManager::Offer ShopManager::GetFirstEndSaleItem() {
  const Offers offers = Select(WillEnd);
  return offers.empty() ? nullptr : std::ranges::min(offers, {}, &SaleItem::EndTime);
}

ShopManager::Offer ShopManager::GetLastEndSaleItem() {
  const Offers offers = Select(WillEnd);
  return offers.empty() ? nullptr : std::ranges::max(offers, {}, &SaleItem::EndTime);
}

// The offer is looked up under an offer id equal to its shop row's number, and is returned even
// when it is not on sale.
ShopManager::Offer ShopManager::GetVipSaleItem() {
  constexpr ShopId kVip = Define::ShopItem::ID::Vip;
  const Offers offers = GetSaleItemByOfferId(kVip, false);
  return !offers.empty() && offers[0]->mSaleSetting.shopid == kVip ? offers[0] : nullptr;
}

bool ShopManager::IsNeedPartnerBadge() {
  const auto unseen = [](const ShopItemDatas::Item& item) {
    return ItemHelper::IsPartner(item.itemid) && std::ranges::count(SavedShop().mPartnerBadgeList, item.itemid) == 0;
  };
  const auto news = [&](const SaleItem& offer) {
    return offer.IsOnSale() && std::ranges::any_of(offer.mShopData.items, unseen);
  };
  return !Select(news).empty();
}

std::optional<SaleSettingOrder> ShopManager::GetOrderSetting(bool normal) {
  for (const SaleSettingOrder& order : statics().mServerOrderSetting) {
    if (order.CheckSegment(GetMySegmentARPPU()) && order.CheckAdapt(normal)) return order;
  }
  return std::nullopt;
}

// Rates the total spent, which the settings' lotteries use. GetMySegmentARPPU rates the other
// figure, which the order settings use.
int ShopManager::GetMySegment() { return SegmentOf(UserData::Instance().mActRecord->GetPurchaseAmount(kSegmentDays)); }

int ShopManager::GetMySegmentARPPU() {
  return SegmentOf(UserData::Instance().mActRecord->GetPurchaseARPPU(kSegmentDays));
}

SaleSettingDatas::ABType ShopManager::GetMyABType() {
  using enum SaleSettingDatas::ABType;
  const std::string& uuid = UserData::Instance().mPlayer->Uuid;
  if (uuid.empty()) return NONE;
  // The character code's parity decides, so a player keeps the same group: '1' is 49 and gives A,
  // '0' is 48 and gives B, 'a' is 97 and gives A.
  return uuid.back() % 2 != 0 ? A : B;
}

}  // namespace jorvel
