// Choosing the kind of record for an item that is gained or used.
#include "game/actionlog/producers.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"

namespace jorvel::ActionLog {
namespace {

using Define::Item::Id;

// Only boosters remember the grant that they came from.
constexpr int64_t kNoGetID = -1;

const Data::User::Item& Items() { return *Data::UserData::Instance().mItem; }

// With the numbers between the three series, which name no item.
bool IsBooster(Id item) { return item >= Id::PaidBoosterMissileBomb && item <= Id::FreeUnlimitedBooster_Max; }
bool IsCoin(Id item) { return item == Id::PaidCoin || item == Id::FreeCoin; }
bool IsOther(Id item) { return item == Id::Film || ItemHelper::IsUniqueItem(item); }

}  // namespace

// Sends at most one record, by the first kind that matches; an item of no listed kind sends
// nothing. Call it once the gain is in the user data, because the life branches read the count
// there as the one after. `gain` is a copy, so filling it in does not touch the caller's.
void Producers::Send_item_gets(ItemGain gain, bool sendRequest) {
  const Id item = gain.item_id.id;
  if (IsBooster(item)) return Send_item_get_boosters(gain, sendRequest);

  // Boosters have returned by now with their grant's id intact.
  gain.get_id = kNoGetID;
  if (IsOther(item)) {
    Send_item_get_others(gain, sendRequest);
  } else if (IsCoin(item)) {
    // Coins, like the others above, go out with the counts the caller gave.
    Send_item_get_coins(gain, sendRequest);
  } else if (item == Id::Life) {
    gain.num_after = Items().LifeCount();
    // Worked back from the present count: 5 lives now and 2 gained means 3 before.
    gain.num_before = gain.num_after - gain.item_num;
    Send_item_get_hearts(gain, sendRequest);
  } else if (ItemHelper::IsInfinityHeart(item)) {
    gain.num_after = Items().GetInfinityLifeRemineSec();
    // item_num counts items while the totals are times, so it is turned into the time those items
    // grant before it is subtracted.
    gain.num_before = gain.num_after - Data::User::Item::GetInfinityLifeTime(item, static_cast<int>(gain.item_num));
    Send_item_get_infiniteheart(gain, sendRequest);
  }
}

// Call this after the use is in the user data, for the same reason as with gains.
void Producers::Send_item_uses(ItemUse use, bool sendRequest) {
  const Id item = use.item_id.id;
  if (IsBooster(item)) return Send_item_use_boosters(use, sendRequest);

  use.get_id = kNoGetID;
  if (IsOther(item)) {
    Send_item_use_others(use, sendRequest);
  } else if (IsCoin(item)) {
    Send_item_use_coins(use, sendRequest);
  } else if (item == Id::Life) {
    use.num_after = Items().LifeCount();
    // A use is added back: 3 lives left after spending 1 means 4 before.
    use.num_before = use.num_after + use.item_num;
    Send_item_use_hearts(use, sendRequest);
  }
}

}  // namespace jorvel::ActionLog
