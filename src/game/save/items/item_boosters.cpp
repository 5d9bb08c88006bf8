/*
 * Handles the three stocks of each booster kind: time-limited, unlimited and paid. Beside its
 * count, an item may have a list of the times its units were gained and, if time-limited, a list
 * of their deadlines. Adding, using and expiring must change the count and these lists together,
 * and units leave from the front, the earliest first. Each deadline removed goes to a history,
 * marked as used or expired.
 */
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/record_helpers.h"

namespace jorvel::Data::User {
namespace {

using Define::Item::BoosterId;
using Define::Item::BoosterIdToItemIdTbl;

// `Booster_Max` is an end marker and no kind. Callers test this before they look a kind up in the
// table.
bool IsKind(BoosterId kind) { return kind >= BoosterId::BoosterMissileBomb && kind < BoosterId::Booster_Max; }

void KeepLast(std::vector<int64_t>& times, int64_t count) {
  // The clamp keeps the iterator inside the list: of 3 times, a count of 5 keeps all and a count
  // of -2 keeps none.
  times.erase(times.begin(), times.end() - std::clamp<int64_t>(count, 0, std::ssize(times)));
}

}  // namespace

int Item::GetBooster(BoosterId kind) const {
  if (!IsKind(kind)) return 0;
  int total = 0;
  for (const Id stock : BoosterIdToItemIdTbl(kind)) total = SaturatedSum(total, GetItemNum(stock));
  return total;
}

Item::Id Item::GetBoosterItemId(BoosterId kind) const {
  if (!IsKind(kind)) return Id::None;
  const auto [limited, unlimited, paid] = BoosterIdToItemIdTbl(kind);
  // The same order in which `UseBooster` spends, so the two must change together.
  if (GetItemNum(limited) > 0) return limited;
  return GetItemNum(unlimited) > 0 ? unlimited : paid;
}

bool Item::CheckHaveFreeBooster() const {
  return std::ranges::any_of(mItemInventry, [](const auto& entry) {
    // A stock that was used up keeps its entry with a count of 0, so the count is tested too.
    return AnyId(entry.first).IsIn(Id::FreeBoosterMissileBomb, Id::FreeBooster_Max) && entry.second > 0;
  });
}

void Item::AddPaidBooster(AnyId item, int count, int64_t getTime) {
  AddCount(item, count);
  AddItemGetTime(item, count, getTime);
}

void Item::AddFreeBooster(AnyId item, int count, int64_t deadline, int64_t getTime) {
  AddCount(item, count);
  AddItemDeadline(item, count, deadline);
  AddItemGetTime(item, count, getTime);
}

Item::Id Item::UseBooster(BoosterId kind, int count) {
  if (!IsKind(kind)) return Id::None;
  const auto [limited, unlimited, paid] = BoosterIdToItemIdTbl(kind);
  // With 2 limited and 3 unlimited, a count of 4 takes both limited ones, then 2 unlimited, and
  // gives the unlimited id. What these two cannot cover comes from the paid stock, unchecked.
  for (const Id stock : {limited, unlimited}) {
    const int taken = std::min(GetItemNum(stock), count);
    if (taken > 0) {
      TakeBoosters(stock, taken);
      count -= taken;
    }
    if (count <= 0) return stock;
  }
  TakeBoosters(paid, count);
  return paid;
}

void Item::TakeBoosters(Id stock, int count) {
  AddCount(stock, -count);
  DeleteItemGetTime(stock, count);
  // A stock without deadlines ends the loop at the first test.
  for (int unit = 0; unit < count && GetEarliestItemDeadline(stock) != kNoDeadline; ++unit) {
    DeleteEarliestItemDeadline(stock, DateTimeUtil::NowSeconds(), DeadlineItemRecord::kUsed);
  }
}

void Item::AddItemGetTime(AnyId item, int count, int64_t getTime) {
  std::vector<int64_t>& times = mItemGetTimeDict[item];
  // Only the newest 50 are kept. With 30 held, adding 40 makes 70 and the oldest 20 go; adding 80
  // inserts just 50, which push out all the older ones.
  times.insert(times.end(), std::clamp<int64_t>(count, 0, mGetTimeMaxNum), getTime);
  KeepLast(times, mGetTimeMaxNum);
}

std::vector<int64_t> Item::GetItemGetTime(AnyId item, int count) const {
  std::vector<int64_t> times = ValueOrDefault(mItemGetTimeDict, item);
  // Cuts the list or fills it up with zeros: from times 100 and 200, a count of 3 gives 100, 200,
  // 0.
  times.resize(std::max(count, 0));
  return times;
}

void Item::DeleteItemGetTime(AnyId item, int count) {
  if (std::vector<int64_t>* times = mItemGetTimeDict.Find(item)) KeepLast(*times, std::ssize(*times) - count);
}

void Item::AddItemDeadline(AnyId item, int count, int64_t deadline) {
  std::vector<int64_t>& deadlines = mItemDeadlineDict[item];
  deadlines.insert(deadlines.end(), std::max(count, 0), deadline);
  // A new unit may end before those already held, and the readers take the front for the earliest.
  std::ranges::sort(deadlines);
}

// The item has one. It moves to the history.
void Item::DeleteEarliestItemDeadline(AnyId item, int64_t date, int32_t reason) {
  std::vector<int64_t>& deadlines = mItemDeadlineDict.at(item);
  // Put in front to keep the history newest first, which `DeleteOldDeadlineItemRecord` relies on.
  // The deadline is read here before the erase below removes it.
  mDeadlineItemRecList.insert(mDeadlineItemRecList.begin(), {date, reason, item, deadlines.front()});
  deadlines.erase(deadlines.begin());
}

int64_t Item::GetEarliestItemDeadline(AnyId item) const {
  const std::vector<int64_t>* deadlines = mItemDeadlineDict.Find(item);
  return deadlines && !deadlines->empty() ? deadlines->front() : kNoDeadline;
}

int64_t Item::GetEarliestItemDeadline() const {
  using enum Define::Item::Id;
  int64_t earliest = kNoDeadline;
  for (const Id item : {FreeBoosterMissileBomb, FreeBoosterFennickDouble, FreeBoosterRirivoBall, FreeBoosterPointCrush,
                        FreeBoosterSideCrush, FreeBoosterFallCrush, FreeBoosterShuffle, FreeBoosterAllCrush}) {
    earliest = std::min(earliest, GetEarliestItemDeadline(item));
  }
  return earliest;
}

std::vector<int64_t> Item::GetDeadlineList(AnyId item) const { return ValueOrDefault(mItemDeadlineDict, item); }

int Item::CheckItemDeadline(AnyId item, int64_t time) {
  int expired = 0;
  // A deadline equal to `time` is due. `kNoDeadline` is the largest value, so without the cap a
  // `time` that large would keep the loop going after the last deadline was gone.
  while (GetEarliestItemDeadline(item) <= std::min(time, kNoDeadline - 1)) {
    AddCount(item, -1);
    DeleteItemGetTime(item, 1);
    DeleteEarliestItemDeadline(item, time, DeadlineItemRecord::kExpired);
    ++expired;
  }
  return expired;
}

int Item::CheckItemDeadline(AnyId item, DateTime time) { return CheckItemDeadline(item, time.ToUnixSeconds()); }

int Item::CheckItemDeadline(AnyId item) { return CheckItemDeadline(item, DateTimeUtil::NowSeconds()); }

OrderedMap<int32_t, int32_t> Item::CheckAllItemDeadline() {
  const int64_t now = DateTimeUtil::NowSeconds();
  OrderedMap<int32_t, int32_t> lost;
  for (const auto& [item, deadlines] : mItemDeadlineDict) {
    // The check shortens the lists but leaves their entries in the map, so the map can be walked
    // meanwhile.
    if (const int expired = CheckItemDeadline(item, now)) lost[item] = expired;
  }
  return lost;
}

void Item::DeleteOldDeadlineItemRecord() {
  const int64_t oldest = DateTimeUtil::Now().AddDays(-Define::Item::ITEM_RECORD_LIFETIME_DAYS).ToUnixSeconds();
  while (!mDeadlineItemRecList.empty() && mDeadlineItemRecList.back().mDate < oldest) mDeadlineItemRecList.pop_back();
}

Item::BOOSTER_TIMER_DISPLAY Item::GetEarliestItemDeadlineIconTimerStatus(AnyId item) const {
  return GetItemDeadlineIconTimerStatus(GetEarliestItemDeadline(item));
}

Item::BOOSTER_TIMER_DISPLAY Item::GetItemDeadlineIconTimerStatus(int64_t deadline) {
  using enum BOOSTER_TIMER_DISPLAY;
  constexpr int64_t kThird = Define::Item::FREE_BOOSTER_LIFETIME_DAYS_SEC / 3;
  // Tested first, or an item without a deadline would show a full timer.
  if (deadline == kNoDeadline) return NONE;
  const int64_t now = DateTimeUtil::NowSeconds();
  // If the lifetime were 9 seconds, up to 3 left would be TIMER1, 4 to 6 TIMER2 and more
  // TIMER_FULL. A deadline already past is TIMER1 too.
  if (deadline <= now + kThird) return TIMER1;
  return deadline <= now + 2 * kThird ? TIMER2 : TIMER_FULL;
}

OrderedSet<int64_t> Item::GetBoosterLimitNotificationTimes() const {
  OrderedSet<int64_t> times;
  for (const auto& [item, deadlines] : mItemDeadlineDict) {
    // Being a set, it holds one time for units that share a deadline. Times already past are not
    // left out.
    for (const int64_t deadline : deadlines) times.insert(deadline + Define::Item::FREE_BOOSTER_NOTIFICATION_DIFF);
  }
  return times;
}

}  // namespace jorvel::Data::User
