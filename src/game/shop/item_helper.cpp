/*
 * Answers questions about item ids from the loaded save and the master tables, and changes neither
 * the save's counts nor its items itself. The counts of owned items share one loop over a table,
 * except one that walks the id range instead. `CalRewardValues` settles what a reward becomes, and
 * its caller has to grant the result.
 */
#include "game/shop/item_helper.h"

#include "game/core/time/date_time_util.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"

namespace jorvel::ItemHelper {

namespace {

template <class Table>
int CountOwned(const std::shared_ptr<Table>& table) {
  if (!table) return 0;
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  int owned = 0;
  for (const auto& [id, entry] : table->datas) owned += items.CheckHaveUniqueItem(entry.id);
  return owned;
}

}  // namespace

// Items other than infinite life add 0, so a 15 and a 60 beside a booster give 75.
int InfinityHeartSecond(const std::vector<ShopItemDatas::Item>& items) {
  int minutes = 0;
  for (const ShopItemDatas::Item& item : items) minutes += InfinityHeartSecond(item.itemid);
  return minutes;
}

// The cast relies on boosters having the same numbers in both enums, so change them together. A
// kind outside the range falls back to `MissileBomb`.
Define::ShopItem::ID GetShopDataFromBoosterID(BoosterId kind) {
  const bool known = kind >= BoosterId::BoosterMissileBomb && kind < BoosterId::Booster_Max;
  return known ? static_cast<Define::ShopItem::ID>(kind) : Define::ShopItem::ID::MissileBomb;
}

int PartnerCount() { return CountOwned(Masters().mPartnerDatas); }
int PlayerIconCount() { return CountOwned(Masters().mPlayerIconDatas); }
int PhotoframeCount() { return CountOwned(Masters().mPhotoFrameDatas); }

// Tries each id from `Id::Partner` until `IsPartner` fails, so it needs no loaded table.
int PartnerCount_NotUseMaster(const Data::User::Item& items) {
  int owned = 0;
  for (int id = AnyId(Id::Partner); IsPartner(id); ++id) owned += items.HasPartner(id);
  return owned;
}

int64_t GetFreeItemDeadline(int limitDays) { return DateTimeUtil::GetDayChangeTime(limitDays); }

Grant CalRewardValues(int itemId, int count, int insteadItemId, int insteadCount) {
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  const Grant instead{insteadItemId, insteadCount};
  // A draw of 0 means nothing was left to draw. Otherwise the box yields one item, whatever
  // `count` says.
  const auto drawn = [&](int id) { return id == 0 ? instead : Grant{id, 1}; };

  const auto id = static_cast<Id>(itemId);
  if (id >= Id::RandomPlayerIcon_Jorvel001 && id <= Id::RandomPlayerIcon_Max999) {
    return drawn(items.BoxGachzAdidevPlayerIcon(itemId));
  }
  if (id >= Id::RandomPhotoframe_Normal001 && id <= Id::RandomPhotoframe_Max999) {
    return drawn(items.BoxGachaPhotoframe(itemId));
  }
  return items.CheckHaveUniqueItem(itemId) ? instead : Grant{itemId, count};
}

}  // namespace jorvel::ItemHelper
