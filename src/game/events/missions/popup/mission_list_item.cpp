/*
 * Fills one row of the mission list from a mission's master data and its save. `SetData` first
 * reads the claim state, from which it derives whether the row is locked, and then hands the
 * result to the `Show...` helpers, each of which sets its own group of widgets. The helpers read
 * `mData`, so it has to be stored before they run. A tap on the claim button goes back to the
 * parent popup with the mission and the tab it was shown on; the row grants nothing itself.
 */
#include "game/events/missions/popup/mission_list_item.h"

#include <algorithm>

#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/text/string_utils.h"
#include "game/core/time/date_time_util.h"
#include "game/save/items/item.h"
#include "game/save/progress/mission_saves.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/shop/popups/deadline_item_detail_popup.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::Mission::MODE;
using LOCKKIND = MissionListItem::LOCKKIND;

// A bound below 1 is open and leaves its side blank: 5 and 20 give "5-20", 5 and 0 give "5-".
std::string RangeText(const MissionDatas::MissionData& mission) {
  const auto bound = [](int stage) { return stage >= 1 ? std::to_string(stage) : std::string(); };
  return bound(mission.validstage_min) + "-" + bound(mission.validstage_max);
}

// Only the largest unit is shown and the rest is dropped: 90000 seconds is a day and an hour and
// reads as 1 day. Under a minute reads as 0 minutes, and so does a time already past, because
// negative input is raised to 0.
std::string TimeLeftText(int64_t seconds) {
  const DateTimeUtil::DHMS left = DateTimeUtil::SecondToDHMS(std::max<int64_t>(seconds, 0));
  if (left.days >= 1) return Format(LocalizeManager::GetWording("COMMON_LIMIT_DAY"), left.days);
  if (left.hours >= 1) return Format(LocalizeManager::GetWording("COMMON_LIMIT_HOUR"), left.hours);
  return Format(LocalizeManager::GetWording("COMMON_LIMIT_MINUTE"), left.minutes);
}

}  // namespace

REGISTER_COMPONENT(MissionListItem);

void MissionListItem::Describe(ComponentFields<MissionListItem>& f) {
  f("mSheet", &MissionListItem::mSheet);
  f("mMissionListItemSheetImage", &MissionListItem::mMissionListItemSheetImage);
  f("mStageParent", &MissionListItem::mStageParent).Optional();
  f("mStageArea", &MissionListItem::mStageArea);
  f("mDayIcon", &MissionListItem::mDayIcon);
  f("mNightIcon", &MissionListItem::mNightIcon);
  f("mDayNightIcon", &MissionListItem::mDayNightIcon);
  f("mEventNameText", &MissionListItem::mEventNameText).Optional();
  f("mEndTimeText", &MissionListItem::mEndTimeText).Optional();
  f("mGauge", &MissionListItem::mGauge);
  f("mGaugeText", &MissionListItem::mGaugeText);
  f("mDesc", &MissionListItem::mDesc);
  f("mRewardItemImage", &MissionListItem::mRewardItemImage);
  f("mItemNum", &MissionListItem::mItemNum);
  f("mGetButton", &MissionListItem::mGetButton);
  f("mGrayFilter", &MissionListItem::mGrayFilter);
  f("mFilterMessage", &MissionListItem::mFilterMessage);
  f("mClearStamp", &MissionListItem::mClearStamp);
  f.Handler("OnClick_GetBtn", &MissionListItem::OnClick_GetBtn);
}

void MissionListItem::SetData(Ref<MissionPopup> parent, std::shared_ptr<MissionDatas::MissionData> data,
                              MissionPopup::Mode mode, const std::string& eventName, LOCKKIND lockKind) {
  mData = std::move(data);
  mParent = parent;
  mMode = mode;
  const auto save = mData->SaveData();
  const bool claimable = save->IsNeedClosed();
  const bool claimed = save->IsClosed();
  // A reward that waits to be claimed overrides the lock, so a mission finished before its mode
  // was locked can still be claimed.
  const bool locked = lockKind != LOCKKIND::OPEN && !claimable;

  mDesc->SetText(MissionManager::GetDescription(*mData));
  // A claimed mission shows what it was set to give, even when the player was given the substitute.
  const bool substitute = !claimed && Data::UserData::Instance().mItem->CheckHaveUniqueItem(mData->rewardid);
  // The item and its count must switch to the substitute together. The tap for details is offered
  // only while the mission is neither locked nor claimed.
  ShowReward(substitute ? mData->insteadrewardid : mData->rewardid,
             substitute ? mData->insteadrewardvalue : mData->rewardvalue, !locked && !claimed);
  ShowSheet(mData->uitype);
  ShowProgress(claimable, save->IsClear());
  ShowLock(claimed, lockKind, locked);
  ShowStageRange();
  if (mEventNameText) mEventNameText->SetText(eventName);
  ShowEndTime();
}

void MissionListItem::SetDisplay(bool shown) {
  // Called for rows as the list scrolls, so the object is touched only when its state really
  // changes.
  if (mSheet->activeSelf() != shown) mSheet->SetActive(shown);
}

void MissionListItem::OnClick_GetBtn() {
  if (mParent && mData) mParent->Get(*mData, mMode);
}

void MissionListItem::InitSheetDesign() {
  // With no children under the parent the list of sheets stays as it was, and `ShowSheet` copes
  // with an empty one.
  if (mMissionListItemSheetImage->childCount() == 0) return;
  mSheetImages.clear();
  for (int i = 0; i < mMissionListItemSheetImage->childCount(); ++i) {
    mSheetImages.push_back(mMissionListItemSheetImage->GetChild(i)->sceneObject());
  }
}

void MissionListItem::ShowSheet(int uitype) {
  InitSheetDesign();
  if (mSheetImages.empty()) return;
  // An out-of-range type still picks a sheet: with three sheets, 7 shows the last and -1 the
  // first. The clamp needs at least one sheet, hence the check for an empty list above it.
  const int shown = std::clamp(uitype, 0, static_cast<int>(mSheetImages.size()) - 1);
  for (const Ref<SceneObject>& sheet : mSheetImages) sheet->SetActive(false);
  mSheetImages[shown]->SetActive(true);
}

void MissionListItem::ShowReward(int item, int count, bool tappable) {
  // The sprite may arrive after this method has returned, so the callback holds its own reference
  // to the icon and checks it before use.
  const Ref<Image> icon = mRewardItemImage;
  ItemHelper::GetIconSprite(item,
                            Bind(this,
                                 [icon](std::shared_ptr<Sprite> sprite) {
                                   if (icon) icon->SetSprite(std::move(sprite));
                                 }),
                            true);
  mItemNum->SetText(StringUtils::TimesText(count));

  // The previous tap handler is dropped before a new one is added; otherwise filling the row again
  // would leave the old item's popup attached as well.
  mRewardTap.Dispose();
  mRewardItemImage->SetRaycastTarget(tappable);
  if (const Ref<JORVEL::Button> tap = mRewardItemImage->GetComponent<JORVEL::Button>()) {
    tap->SetEnabled(tappable);
    // The handler captures the item on display, so a row that shows the substitute opens the
    // substitute's details.
    if (tappable) mRewardTap = tap->onClick.Add(this, [item] { DeadlineItemDetailPopup::Show(item, {}, false); });
  }
}

void MissionListItem::ShowProgress(bool claimable, bool cleared) {
  const int value = MissionManager::GetProgressValue(*mData);
  const int goal = MissionManager::GetClearValue(*mData);
  // Progress past the goal is cut to the goal in the text: 12 of 10 reads "10 / 10".
  const int shown = std::min(value, goal);
  // The cleared state from the save outranks the numbers: the gauge is full and both sides of the
  // text show the same value, whatever the goal is now.
  if (cleared) {
    mGauge->SetFillAmount(1.0f);
    mGaugeText->SetText(StringUtils::ToDigitSeparator(shown) + " / " + StringUtils::ToDigitSeparator(shown));
  } else {
    // A goal of 0 or less gives a full gauge instead of a division by zero. The ratio is capped at
    // 1, so 12 of 10 fills the gauge exactly.
    mGauge->SetFillAmount(goal > 0 ? std::min(static_cast<float>(value) / static_cast<float>(goal), 1.0f) : 1.0f);
    mGaugeText->SetText(StringUtils::ToDigitSeparator(shown) + " / " + StringUtils::ToDigitSeparator(goal));
  }
  mGetButton->sceneObject().SetActive(claimable);
}

void MissionListItem::ShowLock(bool claimed, LOCKKIND lockKind, bool locked) {
  // Claimed and locked rows share the grey filter; the message marks the locked ones and the stamp
  // the claimed ones.
  mGrayFilter->SetActive(claimed || locked);
  mFilterMessage->sceneObject().SetActive(locked);
  // `OPEN` sets no wording because `locked` is false for it and the message is hidden.
  if (lockKind == LOCKKIND::NIGHTMODE_IS_NOT_DATAOPEND) mFilterMessage->SetWording("COMMON_WAIT_FOR_UPDATE");
  if (lockKind == LOCKKIND::NIGHTMODEFUNCTION_IS_NOT_OPEND) mFilterMessage->SetWording("COMMON_TODO_NIGHTMODEOPEN");
  mClearStamp->SetActive(claimed);
}

void MissionListItem::ShowStageRange() {
  const auto mode = static_cast<MODE>(mData->mode);
  // One bound is enough to count as a range; with neither, the text says that all stages count.
  const bool ranged = mData->validstage_min >= 1 || mData->validstage_max >= 1;
  mStageArea->sceneObject().SetActive(true);
  mStageArea->SetText(ranged ? RangeText(*mData) : LocalizeManager::GetWording(wordkey_stage_all));
  // Prefabs without the optional stage parent take this branch for every mode, as do missions for
  // any mode and any stage. They show just the combined icon.
  if (!mStageParent || (mode == MODE::EVERY && !ranged)) {
    mDayIcon->SetActive(false);
    mNightIcon->SetActive(false);
    mDayNightIcon->SetActive(true);
    return;
  }
  mStageParent->SetActive(true);
  mDayIcon->SetActive(mode == MODE::DAY_ONLY);
  mNightIcon->SetActive(mode == MODE::NIGHT_ONLY);
  // The combined icon is the fallback for modes other than the three named here; `JORVEL_ONLY`
  // shows no icon at all.
  mDayNightIcon->SetActive(mode != MODE::DAY_ONLY && mode != MODE::NIGHT_ONLY && mode != MODE::JORVEL_ONLY);
}

void MissionListItem::ShowEndTime() {
  if (!mEndTimeText) return;
  // The time left appears only when the mission has both a real start and a real end; a default
  // start or a maximum end hides it.
  const bool windowed = mData->validtime_start() != DateTime() && mData->validtime_end() != DateTime::Max();
  mEndTimeText->sceneObject().SetActive(windowed);
  if (!windowed) return;
  const auto end = static_cast<int64_t>(DateTimeUtil::DateTimeToUnixTimeStamp(mData->validtime_end(), false));
  // Worked out once, when the row is filled; the text does not count down while the list stays
  // open.
  mEndTimeText->SetText(TimeLeftText(end - DateTimeUtil::NowSeconds()));
}

}  // namespace jorvel
