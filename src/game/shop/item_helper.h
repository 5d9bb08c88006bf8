// What an item id stands for, and what a reward turns into for this player.
#pragma once

#include "engine/async/callback.h"
#include "game/assets/keys/addressable_keys.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/shop/item_ids.h"
#include "game/shop/shop_ids.h"

namespace jorvel {
class Sprite;
}

namespace jorvel::Data::User {
class Item;
}

namespace jorvel::ItemHelper {

using Define::Item::AnyId;
using Define::Item::BoosterId;
using Define::Item::Id;

constexpr bool IsPartner(AnyId item) { return item.IsIn(Id::Partner, Id::Partner_Max); }
constexpr bool IsPlayerIcon(AnyId item) { return item.IsIn(Id::PlayerIcon, Id::PlayerIcon_Max); }
constexpr bool IsPhotoframe(AnyId item) { return item.IsIn(Id::Photoframe, Id::Photoframe_Max); }
// A unique item is owned or not; it has no count.
constexpr bool IsUniqueItemWithoutPartner(AnyId item) { return IsPlayerIcon(item) || IsPhotoframe(item); }
constexpr bool IsUniqueItem(AnyId item) { return IsPartner(item) || IsUniqueItemWithoutPartner(item); }

constexpr bool IsInfinityHeart(AnyId item) {
  return item.id() >= Id::infiniteLife_15 && item.id() <= Id::infiniteLife_720;
}

// In MINUTES, despite its name; 0 for any other item.
constexpr int InfinityHeartSecond(AnyId item) {
  constexpr int kMinutes[] = {15, 30, 60, 1440, 120, 360, 720};
  return IsInfinityHeart(item) ? kMinutes[item - AnyId(Id::infiniteLife_15)] : 0;
}

// Each entry counts once, whatever its `num`.
int InfinityHeartSecond(const std::vector<ShopItemDatas::Item>& items);
inline bool HasInfinityHeart(const std::vector<ShopItemDatas::Item>& items) { return InfinityHeartSecond(items) > 0; }

// Throws std::bad_optional_access for an item that is no booster.
constexpr BoosterId ItemIdToBoosterId(AnyId item) { return Define::Item::ItemIdToBoosterIdTbl(item).value(); }
// The shop row that sells the booster.
Define::ShopItem::ID GetShopDataFromBoosterID(BoosterId kind);

// How many of a table's entries the player owns; 0 while the table is not loaded.
int PartnerCount();
int PlayerIconCount();
int PhotoframeCount();
int PartnerCount_NotUseMaster(const Data::User::Item& items);

// Texts in the player's language. What has none gets a text that says so, unless `returnEmpty`.

std::string GetName(AnyId item, bool returnEmpty = false);
std::string GetItemUseDescription(AnyId item, bool returnEmpty = false);
std::string GetBoosterName(BoosterId kind);
std::string GetBoosterUseDescription(BoosterId kind);
// "30m", "2h"; empty for any other item.
std::string ConvertInfinityHeartAbbreviationText(AnyId item);

// Icons. Lists of rewards and mail show some items differently.

struct IconName {
  AddressableKeyEnum atlas{};
  std::string sprite;

  bool operator==(const IconName&) const = default;
};

IconName GetIconSpriteKeyAndName(AnyId item, bool forListDisplay = false);
// Null unless the atlas is loaded already.
std::shared_ptr<Sprite> GetIconSprite(AnyId item, bool forListDisplay = false);
// Loads the atlas if it must. Gives null when there is no such picture.
void GetIconSprite(AnyId item, Callback<std::shared_ptr<Sprite>> finished, bool forListDisplay = false);
// Every game state calls it as it unloads.
void ClearSpriteCache();

// When a free booster granted now expires, in Unix seconds.
int64_t GetFreeItemDeadline(int limitDays = Define::Item::FREE_BOOSTER_LIFETIME_DAYS);

struct Grant {
  int itemId = 0;
  int count = 0;

  bool operator==(const Grant&) const = default;
};

// Draws from a box, and gives the replacement for an empty box or a unique item already owned. It grants nothing.
Grant CalRewardValues(int itemId, int count, int insteadItemId, int insteadCount);

}  // namespace jorvel::ItemHelper
