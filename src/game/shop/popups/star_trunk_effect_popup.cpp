/*
 * Runs both star chests from the tap to the granted rewards. Each Show takes the player's current
 * table row and shares a small result between two lambdas: the popup's close callback fills it,
 * and the step after the popup has gone reads it. The base class handles lock, taps, clip events
 * and closing, while each chest supplies StartOpening, which fills a reward row, triggers its clip
 * and calls ListenToOpening; without that call the clip's end would not close the popup. Stars,
 * rewards and the saved index change only in Grant, so a chest closed unopened stays on the same
 * row.
 */
#include "game/shop/popups/star_trunk_effect_popup.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/sound/sound_manager.h"
#include "platform/game_services/achievements.h"

namespace jorvel {
namespace {

using Define::Jorvel::Port;
using Key = AddressableKeyEnum;

// Darkens the background while a chest is up; ForgetPopupOnClose sets it and puts the default
// back.
constexpr Color kFilterColor{0, 0, 0, 0.75f};
// Seconds between the end of the opening and the close, unless a tap comes first.
constexpr float kAfterOpeningSeconds = 1;
// The draw of player icons whose progress the chests report.
constexpr int kIconBox = static_cast<int>(Define::Item::Id::RandomPlayerIcon_Jorvel001);

// The action log tells the two chests apart by these.
enum class Chest : int64_t { Normal = 1, Special = 2 };

void PlaySe(Key key, Port port) { SoundManager::Instance().Play(key, {.port = port}); }

// The player's icons of the draw, owned and in all, as they stood before the grant.
struct IconProgress {
  int owned = 0;
  int total = 0;
};

// Both Grant methods call this once before their reward loop, so the trunk_open logs of one
// opening carry the same pair of numbers, whatever the rewards add meanwhile.
IconProgress TakeIconProgress() {
  const Data::User::Item& items = *TheSave().mItem;
  return {items.BoxGachzAdidevPlayerIconNum(kIconBox), items.BoxGachzAdidevPlayerIconNumMAX(kIconBox)};
}

void SpendStars(Chest chest, int need) {
  Data::User::Item& items = *TheSave().mItem;
  const bool special = chest == Chest::Special;
  // This is already the balance after spending, so the log adds `need` back to get the balance
  // before: 25 stars with a need of 20 give 5 here, then 25 as num_before and 5 as num_after.
  // Nothing here checks for a shortage; mCanOpen has done so before the tap could open the chest.
  const int stars = (special ? items.JorvelStar() : items.Star()) - need;
  special ? items.SetJorvelStar(stars) : items.SetStar(stars);
  ActionLogManager::Send_star_uses({.type = static_cast<int64_t>(chest),
                                    .item_num = need,
                                    .num_before = stars + need,
                                    .num_after = stars,
                                    .source = static_cast<int64_t>(ActionLog::UseSource::City),
                                    .source_id1 = std::to_string(TheSave().mPlayer->mCurrentCityID)},
                                   false);
}

// One reward, as it will be granted, at the time that all of the chest's rewards share.
void GrantReward(Chest chest, int itemId, int count, int64_t now, IconProgress icons) {
  Data::User::Item& items = *TheSave().mItem;
  const Data::User::ActiionLogSaves& counters = *TheSave().mActionLogSaves;
  UserDataManager::Instance().CheckAndAddEffectCoinHeart(itemId, count);
  // Read right before AddItem, so that num_before and num_after enclose this one add, even when an
  // earlier reward of the chest gave the same item.
  const int before = items.GetItemNum(itemId);
  items.AddItem(itemId, count, now);
  ActionLogManager::Send_item_gets({.item_id = itemId,
                                    .item_num = count,
                                    .num_before = before,
                                    .num_after = items.GetItemNum(itemId),
                                    .source = ActionLog::GainSource::StarTrunk,
                                    .source_id1 = std::to_string(static_cast<int64_t>(chest)),
                                    .source_id2 = itemId,
                                    .get_id = now},
                                   false);
  // Sent once per reward, not once per chest. Grant raises the opening counters before its loop,
  // so the counts sent here include the current opening.
  ActionLogManager::Send_trunk_open({.type = static_cast<int64_t>(chest),
                                     .reward_id = itemId,
                                     .count_nomal = counters.mOpenStarTrunkInNomalModeNum,
                                     .count_jorvel = counters.mOpenStarTrunkInJorvelModeNum,
                                     .count_alt = counters.mCountAltJorvelIcon,
                                     .icon_gets_num = icons.owned,
                                     .icon_gets_den = icons.total},
                                    false);
}

// What every opening does once its rewards are in.
void FinishGrant(int32_t& index, size_t rows) {
  ActionLogManager::SendStack();
  // Steps the saved index and wraps it after the last row: with 3 rows, 1 becomes 2, and 2 becomes
  // 3 and then 0. The index is a reference to the player's own field, so no caller has to store it
  // back.
  if (++index >= static_cast<int32_t>(rows)) index = 0;
  MissionManager::Instance().OpenStarTrunk();
  GameMain::GPGSUnlockAchievement(Achievement::kStarChestOpened);
  // Comes last, so that the spent stars, the rewards, the counters and the moved index are all in
  // place when the data is saved.
  UserDataManager::Instance().Save(false);
}

// Each showing builds a fresh popup: this one goes as it closes, and the next of its kind, which may be open already,
// stays.
void ForgetPopupOnClose(PopupBase& popup) {
  PopupManager::Instance().SetBlackFilterColor(kFilterColor);
  popup.OnClose.Add(&popup, [](PopupBase& closed) {
    PopupManager& popups = PopupManager::Instance();
    popups.SetBlackFilterColorDefault();
    popups.DeletePopup(closed);
  });
}

}  // namespace

REGISTER_COMPONENT(StarTrunkEffectPopup);
REGISTER_COMPONENT(JorvelStarTrunkEffectPopup);

// ---- What both chests share

void StarTrunkPopupBase::Describe(ComponentFields<StarTrunkPopupBase>& f) {
  f.Base<PopupBase>();
  f("mOkButton", &StarTrunkPopupBase::mOkButton);
  f("mCloseButton", &StarTrunkPopupBase::mCloseButton);
  f("mAnimator", &StarTrunkPopupBase::mAnimator);
  f("mTapBalloon", &StarTrunkPopupBase::mTapBalloon);
  RewardSlotRows::DescribeIn(f, &StarTrunkPopupBase::mRows);
  f("mLockGo", &StarTrunkPopupBase::mLockGo);
  f("mStarNum", &StarTrunkPopupBase::mStarNum);
  f.Handler("OnClick_Tap", &StarTrunkPopupBase::OnClick_Tap);
  f.Handler("OnClick_Close", &StarTrunkPopupBase::OnClick_Close);
  // The row clips send their events under these two names, so a rename has to be made in the clips
  // as well.
  f.ClipEvent("OnAnimationFinish", &StarTrunkPopupBase::OnAnimationFinish);
  f.ClipEvent("OnAnimationEvent1", &StarTrunkPopupBase::OnAnimationEvent1);
}

// Sets the popup up for a new showing; both InitPopup methods end with it. Having exactly `need`
// stars is enough: 20 of 20 waits for the tap, while 19 shows the lock with "19/20".
void StarTrunkPopupBase::InitLock(int stars, int need) {
  mListening = false;
  mCanOpen = stars >= need;
  mLockGo->SetActive(!mCanOpen);
  if (mCanOpen) {
    mAnimator->SetTrigger("tapwait");
  } else {
    mStarNum->SetText(fmt::format("{}/{}", stars, need));
  }
  busy = false;
}

void StarTrunkPopupBase::OnClick_Tap() {
  if (busy) return;
  if (!mCanOpen) {
    // Held until the shortage message has been answered, so that further taps and the close button
    // do nothing behind it.
    busy = true;
    StartRoutine([this]() -> Task<> {
      co_await CommonPopup::Tell(Key::CommonPopupSS, "COMMON_STARTRUNK_SHORTAGE_TITLE",
                                 "COMMON_STARTRUNK_SHORTAGE_DESC");
      busy = false;
    });
    return;
  }
  // The button is hidden by the first accepted tap, so it also marks that the opening has begun.
  if (!mOkButton->activeSelf()) return;
  // Nothing clears this again during the opening. OnClick_Close therefore stays refused, and the
  // popup leaves through OnAnimationFinish, which reports true.
  busy = true;
  mOkButton->SetActive(false);
  mTapBalloon->SetActive(false);
  mCloseButton->SetActive(false);
  StartOpening();
}

void StarTrunkPopupBase::OnClick_Close() {
  if (!mCloseButton->activeSelf() || busy) return;
  busy = true;
  PlaySe(Key::JV_SE_004, Port::SE3);
  // Reports before closing, because the step that runs once the popup has gone reads the result
  // that this callback leaves.
  mCloseCallBack(false);
  Close();
}

const char* StarTrunkPopupBase::RowTrigger(int row) {
  static constexpr const char* kTriggers[] = {"one", "two", "three"};
  // Rows count from 1 and the array from 0. Values outside the range take the nearest row: 0 gives
  // "one" and 5 gives "three".
  return kTriggers[std::clamp(row, 1, 3) - 1];
}

void StarTrunkPopupBase::SetRowTrigger(int row) { mAnimator->SetTrigger(RowTrigger(row)); }

size_t StarTrunkPopupBase::SlotCount(int row) const { return mRows.SlotCount(row); }

void StarTrunkPopupBase::SetSlot(int row, size_t slot, std::shared_ptr<Sprite> sprite, int count) {
  mRows.SetSlot(row, slot, std::move(sprite), count);
}

void StarTrunkPopupBase::ListenToOpening() { mListening = true; }

void StarTrunkPopupBase::OnAnimationEvent1() {
  // An event that arrives before ListenToOpening stays silent.
  if (mListening) PlaySe(Key::JV_SE_033, Port::SE4);
}

void StarTrunkPopupBase::OnAnimationFinish() {
  // Clears the flag as it tests it, so a second end event cannot start another wait and close the
  // popup twice.
  if (!std::exchange(mListening, false)) return;
  StartRoutine(TapWait(kAfterOpeningSeconds, Bind(this, [this] {
                         mCloseCallBack(true);
                         Close();
                       })));
}

Task<> StarTrunkPopupBase::TapWait(float time, Callback<> finishcb) {
  // Both conditions are tested before the first wait, so a touch in the starting frame ends it at
  // once. With a time of 1 and frames of 0.25 seconds, the remainder runs 1, 0.75, 0.5, 0.25, 0,
  // and the callback follows after four frames.
  for (float remaining = time;; remaining -= Time::deltaTime()) {
    if (remaining <= 0 || GameMain::Instance().mTouchDownTrg) break;
    co_await NextFrame();
  }
  finishcb();
}

// ---- The stars' chest

void StarTrunkEffectPopup::Describe(ComponentFields<StarTrunkEffectPopup>& f) { f.Base<StarTrunkPopupBase>(); }

const StarTrunkPopupBase::StarTrunkData* StarTrunkEffectPopup::TakeStep(const StarTrunkDatas& table, int32_t& index) {
  if (table.dataArray.empty()) return nullptr;
  // A saved index past the end, left by a longer table, starts the cycle again.
  if (index < 0 || index >= static_cast<int32_t>(table.dataArray.size())) index = 0;
  // Points into the table, so both Show methods copy the row into their lambdas, which run after
  // Show has returned. An empty table gives null instead, and Show then calls back without a
  // popup.
  return &table.dataArray[index];
}

void StarTrunkEffectPopup::Show(Callback<> aCloseCB) {
  const auto& table = Masters().mStarTrunkDatas;
  const StarTrunkData* step = table ? TakeStep(*table, TheSave().mPlayer->mCurrentStarTrunkIndex) : nullptr;
  if (!step) {
    Log::Warning("The star chest has no rows to open");
    return aCloseCB();
  }
  // The grant follows once the popup has gone, however it went, and only when the chest was opened.
  const auto opened = std::make_shared<bool>(false);
  // The callback given to Show runs once on each path: at once without a row, after an unopened
  // popup, or after the granted items have been shown.
  PopupManager::Instance().ShowThen<StarTrunkEffectPopup>(
      Key::StarTrunkEffectPopup, PopupManager::CloseType::Back,
      [data = *step, opened](StarTrunkEffectPopup& popup) {
        ForgetPopupOnClose(popup);
        popup.InitPopup(data, [opened](bool chestOpened) { *opened = chestOpened; });
      },
      [aCloseCB, data = *step, opened](PopupResult) {
        if (!*opened) return aCloseCB();
        // Must be read before Grant, whose rewards may themselves start unlimited hearts.
        const bool heartsRanBefore = TheSave().mItem->IsInfinityLifeEnable();
        PopupManager::Instance().StartShowUniqueItems(
            Grant(data), [aCloseCB](bool) { aCloseCB(); }, false, true, heartsRanBefore);
      });
}

void StarTrunkEffectPopup::InitPopup(const StarTrunkData& data, Callback<bool> closecb) {
  mCloseCallBack = std::move(closecb);
  mData = data;
  InitLock(TheSave().mItem->Star(), Define::Item::STARTRUNK_NEEDSTARNUM);
}

void StarTrunkEffectPopup::StartOpening() {
  // Shown as stored, with the replacement of what is owned already; draws are made at the grant.
  const Data::User::Item& items = *TheSave().mItem;
  // Starts from an empty list, as the loop below only appends. Skipped entries leave no gap, so an
  // id and its count keep the same position.
  mDisplay = {};
  for (const RewardData& reward : mData.rewarddatas) {
    if (reward.itemid <= 0) continue;
    const bool owned = items.CheckHaveUniqueItem(reward.itemid);
    mDisplay.itemIds.push_back(owned ? reward.insteaditemid : reward.itemid);
    mDisplay.counts.push_back(owned ? reward.insteaditemvalue : reward.itemvalue);
  }
  StartRoutine(SpriteLoadWait(static_cast<int>(mDisplay.itemIds.size()), Bind(this, [this] { ShowRewards(); })));
}

// Only warms up the icons: the sprites that arrive are ignored, and ShowRewards asks for them
// again once all have answered, so the clip does not start with missing pictures.
Task<> StarTrunkEffectPopup::SpriteLoadWait(int num, Callback<> finishcb) {
  const auto pending = std::make_shared<int>(0);
  for (int i = 0; i < num; ++i) {
    ItemHelper::GetIconSprite(mDisplay.itemIds[i], [pending](std::shared_ptr<Sprite>) { --*pending; });
    // Counting after the request still works when the answer comes within the call: the counter
    // goes to -1 and back to 0. The wait starts only after the loop, so it never sees that state.
    ++*pending;
  }
  co_await WaitUntil([pending] { return *pending < 1; });
  finishcb();
}

void StarTrunkEffectPopup::ShowRewards() {
  const int row = ChooseRow(mDisplay.itemIds.size());
  SetRowTrigger(row);
  // Stops at the shorter of the two. Four rewards, for example, take row 1, and those beyond its
  // places are not shown here, though Grant still gives them.
  for (size_t slot = 0; slot < SlotCount(row) && slot < mDisplay.itemIds.size(); ++slot) {
    SetSlot(row, slot, ItemHelper::GetIconSprite(mDisplay.itemIds[slot]), mDisplay.counts[slot]);
  }
  ListenToOpening();
}

std::vector<int> StarTrunkEffectPopup::Grant(const StarTrunkData& data) {
  SpendStars(Chest::Normal, Define::Item::STARTRUNK_NEEDSTARNUM);
  ++TheSave().mActionLogSaves->mOpenStarTrunkInNomalModeNum;
  const IconProgress icons = TakeIconProgress();
  const int64_t now = DateTimeUtil::NowSeconds();
  std::vector<int> granted;
  for (const RewardData& reward : data.rewarddatas) {
    if (reward.itemid <= 0) continue;
    // Works out the real reward only now, so for a draw the granted item can differ from the
    // stored id that StartOpening put on display.
    const auto [itemId, count] =
        ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue);
    GrantReward(Chest::Normal, itemId, count, now, icons);
    granted.push_back(itemId);
  }
  FinishGrant(TheSave().mPlayer->mCurrentStarTrunkIndex, Masters().mStarTrunkDatas->dataArray.size());
  return granted;
}

// ---- The special mode's chest

void JorvelStarTrunkEffectPopup::Describe(ComponentFields<JorvelStarTrunkEffectPopup>& f) {
  f.Base<StarTrunkPopupBase>();
}

// Runs once per showing, and its result serves both the display and Grant, so the player receives
// exactly what the chest showed. Entries with an id of 0 or less are left out of both lists, which
// keeps them parallel.
StarTrunkPopupBase::Display JorvelStarTrunkEffectPopup::Resolve(const StarTrunkData& data) {
  Display rewards;
  for (const RewardData& reward : data.rewarddatas) {
    if (reward.itemid <= 0) continue;
    const auto [itemId, count] =
        ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue);
    rewards.itemIds.push_back(itemId);
    rewards.counts.push_back(count);
  }
  return rewards;
}

void JorvelStarTrunkEffectPopup::Show(Callback<bool> aCloseCB) {
  const auto& table = Masters().mJorvelStarTrunkDatas;
  const StarTrunkData* step =
      table ? StarTrunkEffectPopup::TakeStep(*table, TheSave().mPlayer->mCurrentJorvelStarTrunkIndex) : nullptr;
  if (!step) {
    Log::Warning("The special mode's star chest has no rows to open");
    return aCloseCB(false);
  }
  // What was drawn, once the chest has been opened; granted once the popup has gone, however it went.
  const auto drawn = std::make_shared<std::optional<Display>>();
  PopupManager::Instance().ShowThen<JorvelStarTrunkEffectPopup>(
      Key::JorvelStarTrunkEffectPopup, PopupManager::CloseType::Back,
      [data = *step, drawn](JorvelStarTrunkEffectPopup& popup) {
        ForgetPopupOnClose(popup);
        // Drawn at each showing: a chest closed unopened forgets its draw.
        const Display rewards = Resolve(data);
        // The draw is copied out only when the opening is reported. An empty optional therefore
        // means that the chest was closed unopened, and nothing is spent or granted.
        popup.InitPopup(data, rewards.itemIds, rewards.counts, [drawn, rewards](bool opened) {
          if (opened) *drawn = rewards;
        });
      },
      [aCloseCB, drawn](PopupResult) {
        if (!*drawn) return aCloseCB(false);
        const bool heartsRanBefore = TheSave().mItem->IsInfinityLifeEnable();
        PopupManager::Instance().StartShowUniqueItems(
            Grant(**drawn), [aCloseCB](bool) { aCloseCB(true); }, false, true, heartsRanBefore);
      });
}

void JorvelStarTrunkEffectPopup::InitPopup(const StarTrunkData& data, std::vector<int> itemids, std::vector<int> values,
                                           Callback<bool> closecb) {
  mCloseCallBack = std::move(closecb);
  mData = data;
  mDisplay = {std::move(itemids), std::move(values)};
  InitLock(TheSave().mItem->JorvelStar(), Define::Item::JORVELSTARTRUNK_NEEDSTARNUM);
}

void JorvelStarTrunkEffectPopup::StartOpening() { StartRoutine(mAnimationCoroutine()); }

Task<> JorvelStarTrunkEffectPopup::mAnimationCoroutine() {
  const int row = ChooseRow(mDisplay.itemIds.size());
  // The clip's events count from here, even if it ends before the last icon has come.
  ListenToOpening();
  // Row 1 has its icons in place before its clip starts. The rows for two and three start their
  // clip first and receive the icons while it plays.
  if (row == 1) {
    co_await FillRow(row);
    SetRowTrigger(row);
  } else {
    SetRowTrigger(row);
    co_await FillRow(row);
  }
}

Task<> JorvelStarTrunkEffectPopup::FillRow(int row) {
  for (size_t slot = 0; slot < SlotCount(row) && slot < mDisplay.itemIds.size(); ++slot) {
    // A fresh flag for each place, so an answer can only release the wait for its own icon. The
    // next icon is not requested until this one has been set.
    const auto answered = std::make_shared<bool>(false);
    const int count = mDisplay.counts[slot];
    ItemHelper::GetIconSprite(mDisplay.itemIds[slot],
                              Bind(this, [this, row, slot, count, answered](std::shared_ptr<Sprite> sprite) {
                                SetSlot(row, slot, std::move(sprite), count);
                                *answered = true;
                              }));
    co_await WaitUntil([answered] { return *answered; });
  }
}

std::vector<int> JorvelStarTrunkEffectPopup::Grant(const Display& rewards) {
  SpendStars(Chest::Special, Define::Item::JORVELSTARTRUNK_NEEDSTARNUM);
  Data::User::ActiionLogSaves& counters = *TheSave().mActionLogSaves;
  // Raised before the loop, since GrantReward reads both counters for its log.
  ++counters.mOpenStarTrunkInJorvelModeNum;
  // How many openings in a row have found every icon of the draw owned already.
  if (TheSave().mItem->BoxGachzAdidevPlayerIconRemainNum(kIconBox) < 1) {
    ++counters.mCountAltJorvelIcon;
  } else {
    counters.mCountAltJorvelIcon = 0;
  }
  const IconProgress icons = TakeIconProgress();
  const int64_t now = DateTimeUtil::NowSeconds();
  for (size_t i = 0; i < rewards.itemIds.size(); ++i) {
    // Grants the resolved pairs as they are; resolving again here could draw something other than
    // what was shown.
    GrantReward(Chest::Special, rewards.itemIds[i], rewards.counts[i], now, icons);
  }
  FinishGrant(TheSave().mPlayer->mCurrentJorvelStarTrunkIndex, Masters().mJorvelStarTrunkDatas->dataArray.size());
  return rewards.itemIds;
}

}  // namespace jorvel
