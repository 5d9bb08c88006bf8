/*
 * Keeps the locked souvenir boxes from the moment they are received until their rewards are
 * granted. Opening makes each check that can refuse before the first grant, and takes the box off
 * the list only after the last one. The grants and their log records therefore still count the box
 * as held.
 */
#include <fmt/format.h>

#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"

namespace jorvel::Data::User {

// A box received at 1000000 opens at 1043200, 12 hours later. Boxes with the same id may be held
// together, each as an object of its own.
void Item::AddLockSouvenirBox(int boxId) {
  const LockSourvenirBox box{.mOpenTime = DateTimeUtil::NowSeconds() + LockSourvenirBox::kLockSeconds, .mId = boxId};
  mLockSouvenirBoxList.push_back(std::make_shared<LockSourvenirBox>(box));
}

bool Item::HasSouvenirBox(int boxId) const {
  return std::ranges::any_of(mLockSouvenirBoxList, [boxId](const auto& box) { return box->mId == boxId; });
}

// Takes the front without comparing times: boxes are appended as they are received and all get the
// same wait.
std::shared_ptr<LockSourvenirBox> Item::GetNearSouvenirBox() const {
  return HasSouvenirBox() ? mLockSouvenirBoxList.front() : nullptr;
}

int Item::GetCanOpenSouvenirBoxCount() const {
  // One reading of the clock serves all boxes. Though this method is const, asking a box may still
  // correct its opening time, because the list holds pointers.
  const int64_t now = DateTimeUtil::NowSeconds();
  return static_cast<int>(
      std::ranges::count_if(mLockSouvenirBoxList, [now](const auto& box) { return box->CanOpen(now); }));
}

// Boxes that open in the same second share one entry, and times already past are included.
OrderedSet<int64_t> Item::GetSouvenirBoxNotificationTimes() const {
  OrderedSet<int64_t> times;
  const int64_t now = DateTimeUtil::NowSeconds();
  for (const auto& box : mLockSouvenirBoxList) times.insert(box->OpenTime(now));
  return times;
}

std::optional<Item::OpenedSouvenirBox> Item::OpenLockSouvenirBox(std::shared_ptr<LockSourvenirBox> box) {
  const int64_t now = DateTimeUtil::NowSeconds();
  // Compares pointers, not ids, so a box that was opened before is refused even while another with
  // its id is held. This test comes first, so that a box not in the list is never asked for its
  // time.
  if (std::ranges::count(mLockSouvenirBoxList, box) == 0 || !box->CanOpen(now)) return std::nullopt;
  const auto& table = Masters().mRootBoxDatas;
  const RootBoxDatas::RootBoxData* contents = table ? table->datas.Find(box->mId) : nullptr;
  // A box whose id has no row stays in the list, with nothing granted.
  if (!contents) return std::nullopt;

  OpenedSouvenirBox opened{.box = *contents};
  for (const RewardData& reward : opened.box.rewarddatas) {
    const auto [itemId, count] =
        ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue);
    opened.itemIds.push_back(itemId);
    opened.counts.push_back(count);
    GrantSouvenir(*box, itemId, count, now);
  }
  ActionLogManager::SendStack();
  // `box` is a copy of the pointer, so shifting the list's entries cannot change the value being
  // erased.
  std::erase(mLockSouvenirBoxList, box);
  return opened;
}

// The box is still held.
void Item::GrantSouvenir(const LockSourvenirBox& box, int itemId, int count, int64_t now) {
  UserDataManager::Instance().CheckAndAddEffectCoinHeart(itemId, count);
  // Must be read before AddItem changes the number held.
  const int before = GetItemNum(itemId);
  const int after = AddItem(itemId, count, now);

  ActionLogManager::Send_item_gets({.item_id = itemId,
                                    .item_num = count,
                                    .num_before = before,
                                    .num_after = after,
                                    .source = ActionLog::GainSource::SouvenirBox,
                                    .source_id1 = std::to_string(box.mId),
                                    .get_id = now},
                                   false);
  // Sent for each reward, so a box with three rewards, opened while 4 are held, reports 4 and 3
  // three times. The time of receipt is not stored but worked back from the opening time: 1043200
  // gives 1000000.
  ActionLogManager::Send_souvenir_open({.souvenir_id = box.mId,
                                        .reward_id = itemId,
                                        .get_time = box.mOpenTime - LockSourvenirBox::kLockSeconds,
                                        .take_time = box.mOpenTime,
                                        .num_before = GetSouvenirBoxCount(),
                                        .num_after = GetSouvenirBoxCount() - 1},
                                       false);
}

}  // namespace jorvel::Data::User
