// What an item id stands for, and what a reward turns into for this player.
#pragma once

#include "game/shop/item_ids.h"

namespace jorvel::ItemHelper {

using Define::Item::AnyId;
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
