// The big gift: its gauge runs up from the friend points last shown while each contributor's gain floats up by name,
// the box shakes once the gauge is full, and a tap on it opens the gift and pays everything inside at once.
#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/prefab/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/events/carnival/carnival_cells.h"
#include "game/events/carnival/carnival_info_popup.h"
#include "game/events/carnival/carnival_popups.h"
#include "game/events/missions/mission_manager.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/user_data_manager.h"
#include "game/shop/popups/get_item_list_popup.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Define::Jorvel::Port;

// A gain up to this many points rises in the short time, a larger one in the long.
constexpr int kShortRiseGain = 200;
constexpr float kShortRiseSeconds = 1;
constexpr float kLongRiseSeconds = 2;
constexpr double kAfterJumpSeconds = 0.5;
constexpr double kAfterOpeningSeconds = 0.5;

}  // namespace

// The saved `mLastFriendPoint` is itself the counter that runs up to `mFriendPoint`, while
// `BigGiftUpFriends` runs beside it for the same time. Taps on the box are refused until
// `playingeffect` is cleared at the end.
Task<> PresentCarnivalInfoPopup::BigGiftEffect() {
  BeginEffectOn(Mode::BIGGIFT);
  // A gift that was earned earlier and not yet opened shakes while the gauge is still moving.
  if (mSave->CanGetFriendGift()) {
    mBigGiftAnimator->SetEnabled(true);
    mBigGiftAnimator->SetTrigger("GiftShake");
  }
  co_await RaiseGauge(mBRPointGaugeBase);

  StartGaugeUpSound();
  // The start is copied because the loop overwrites `mLastFriendPoint`.
  const auto startp = static_cast<float>(mSave->mLastFriendPoint);
  const auto destp = static_cast<float>(mSave->mFriendPoint);
  // A gain of exactly 200 takes one second, and 201 takes two.
  const float waittime = destp - startp <= kShortRiseGain ? kShortRiseSeconds : kLongRiseSeconds;
  float w = 0;
  StartRoutine(BigGiftUpFriends(waittime));
  // Kept at 1 or more, as the fill amount is divided by it.
  const auto need = static_cast<float>(std::max(mData->BigRewardNeedPoint, 1));
  for (;;) {
    mBRPointGaugeInner->SetFillAmount(std::min(static_cast<float>(mSave->mLastFriendPoint) / need, 1.0f));
    mBRPointText->SetText(ToDigitSeparator(mSave->mLastFriendPoint));
    // Tested after drawing, so the final value is on the screen before the loop ends. Without a
    // gain it ends on the first pass and waits for no frame.
    if (mSave->mLastFriendPoint == mSave->mFriendPoint) break;
    w += Time::deltaTime();
    // Worked out from the fixed start each time, so rounding does not add up: from 100 to 300, a
    // quarter of a second gives 150. The cap at 1 makes the count land on the target, which the
    // equality test above needs in order to stop.
    mSave->mLastFriendPoint = static_cast<int>(startp + (destp - startp) * std::min(w / waittime, 1.0f));
    co_await NextFrame();
  }
  StopGaugeUpSound();
  if (mBRPointGaugeBase) mBRPointGaugeBase->TweenScale(1, kGaugePulseSeconds);

  if (mSave->mFriendPoint >= mData->BigRewardNeedPoint) {
    // This flag is what lets a tap through in `OnClick_BigRewardsBox`.
    mSave->SetCanGetFriendGift(true);
    mBigGiftAnimator->SetEnabled(true);
    mBigGiftAnimator->SetTrigger("GiftShake");
    mBigGiftEvents->mOnAnimationEvent1 = [this](SceneObject&) {
      PlaySe(Key::JV_SE_010, Port::AUTO_SE4);
      mBigGiftEvents->mOnAnimationEvent1 = {};
    };
  }
  UpdateBadge();
  // Saves the points now shown, from which the next run of the gauge starts.
  UserDataManager::Instance().Save(false);
  playingeffect = false;
  mSnapScrollRect->SetIgnoreDrag(false);
}

// Collects everyone whose points have grown since they were last announced, in the order of the
// ranking, then lets them float up one after another.
Task<> PresentCarnivalInfoPopup::BigGiftUpFriends(float _waittime) {
  struct Gain {
    // Points into `mRankingDatas` and is read again after each wait, so the rows have to stay in
    // place while this runs.
    const FriendRankingItemData* row;
    int points;
  };
  std::vector<Gain> gains;
  for (const FriendRankingItemData& row : mRankingDatas) {
    // The player's own points have fields of their own in the save. The others are looked up by
    // friend id, and a row without an entry is passed over.
    if (row.me) {
      if (const int gained = mSave->mLastPoint - mSave->mLastPointForBigGift; gained > 0)
        gains.push_back({&row, gained});
    } else if (const auto helper = mSave->mFriends.find(row.friendid); helper != mSave->mFriends.end()) {
      if (const int gained = helper->second.mPoint - helper->second.mLastPoint; gained > 0)
        gains.push_back({&row, gained});
    }
  }
  // One share more than there are gains, so the last name has time left too: three gains over 2
  // seconds appear 0.5 seconds apart. The extra share also keeps an empty list from dividing by
  // zero.
  const float unit_t = _waittime / static_cast<float>(gains.size() + 1);
  const auto template_ = co_await ResManager::Instance().Load<Prefab>(Key::PCFRPlusPoint);
  for (const Gain& gain : gains) {
    // The gain is marked as announced before its label is made, and even if the template did not
    // load, so it does not come up again next time.
    if (gain.row->me) {
      mSave->mLastPointForBigGift = mSave->mLastPoint;
    } else {
      Data::User::PresentCarnivalSave::Friend& helper = mSave->mFriends[gain.row->friendid];
      helper.mLastPoint = helper.mPoint;
    }
    if (template_) {
      const Ref<SceneObject> made = ResManager::InstantiateGameObject(template_, mBRUpperWindow);
      made->GetComponent<PCFRPlusPoint>()->SetData(gain.row->name, gain.points, gain.row->iconid, mPointIconSprite);
    }
    co_await WaitSeconds(unit_t);
  }
}

void PresentCarnivalInfoPopup::OnClick_BigRewardsBox() {
  if (playingeffect || !mSave->CanGetFriendGift()) return;
  StartRoutine(BigGiftGet());
}

// Goes through the jump of the box, the popups with the rewards and the opened box, each waiting
// for the one before. The two `Update` calls return whether an animation began, and only then is
// there a pause for it.
Task<> PresentCarnivalInfoPopup::BigGiftGet() {
  playingeffect = true;
  mSnapScrollRect->SetIgnoreDrag(true);
  if (UpdateBigGiftBoxOpen(true)) co_await WaitRealSeconds(kAfterJumpSeconds);
  auto getting = std::make_shared<bool>(true);
  GetBigRewards(Bind(this, [this, getting](bool changed) {
    if (changed) mPartnerChanged = true;
    *getting = false;
  }));
  // Waits for the finish callback, which `GetBigRewards` hands on to the last popup of its chain.
  co_await WaitWhile([getting] { return *getting; });
  if (UpdateBigGiftComplete(true)) {
    // Needs both goals: the player's own points at the highest reward and the friend points at the
    // big gift.
    if (mSave->mLastPoint >= mData->RewardNeedPointMax() && mSave->mLastFriendPoint >= mData->BigRewardNeedPoint) {
      MissionManager::Instance().ClearChanceStage_ForceClear();
    }
    co_await WaitRealSeconds(kAfterOpeningSeconds);
  }
  UpdateBadge();
  UserDataManager::Instance().Save(false);
  playingeffect = false;
  mSnapScrollRect->SetIgnoreDrag(false);
}

// Grants and saves before anything is shown, so the gift is already paid if the player leaves
// during the popups. The flag is cleared in the same step, which keeps the box from paying twice.
// Then the opening, the item list and the unique items follow one another, each started by the end
// of the one before.
void PresentCarnivalInfoPopup::GetBigRewards(Callback<bool> _finish) {
  Claim claim = Grant(mData->bigrewards, 1);
  mSave->mLastFriendPoint = mSave->mFriendPoint;
  mSave->SetCanGetFriendGift(false);
  UpdateBadge();
  UserDataManager::Instance().Save(false);
  std::vector<GetItemListPopup::DataBase> rows(claim.rows.begin(), claim.rows.end());
  PCGiftOpenPopup::Show([rows = std::move(rows), unique = std::move(claim.unique), _finish] {
    GetItemListPopup::Show(
        rows, [unique, _finish] { PopupManager::Instance().StartShowUniqueItems(unique, _finish, true, true); });
  });
}

// Returns true only when the jump has started. Below the goal, or without animation, it stops the
// animator and hides the effects instead.
bool PresentCarnivalInfoPopup::UpdateBigGiftBoxOpen(bool _anime) {
  if (mSave->mLastFriendPoint < mData->BigRewardNeedPoint || !_anime) {
    mBigGiftAnimator->SetEnabled(false);
    for (const Ref<SceneObject>& effect : mBRPointBoxEffects) SafeSetActive(effect, false);
    return false;
  }
  mBigGiftAnimator->SetEnabled(true);
  mBigGiftAnimator->SetTrigger("GiftJump");
  mBigGiftEvents->mOnAnimationEvent1 = [](SceneObject&) { PlaySe(Key::JV_SE_008, Port::AUTO_SE4); };
  for (const Ref<SceneObject>& effect : mBRPointBoxEffects) SafeSetActive(effect, true);
  return true;
}

// Compares the points shown by the gauge, not the total, so the box does not run ahead of it.
// Without animation the box rests in one of three ways: waiting below the goal, shaking while the
// gift can be taken, and open once it has been.
bool PresentCarnivalInfoPopup::UpdateBigGiftComplete(bool _anime) {
  mBigGiftAnimator->SetEnabled(true);
  if (mSave->mLastFriendPoint < mData->BigRewardNeedPoint) {
    mBigGiftAnimator->SetTrigger("GiftWait");
    SafeSetActive(mBRComplete, false);
    return false;
  }
  // The claim flag is not asked here, since `GetBigRewards` has already cleared it when
  // `BigGiftGet` comes to this step.
  if (_anime) {
    SafeSetActive(mBRComplete, true);
    mBigGiftAnimator->SetTrigger("OpenGiftIn");
    mBigGiftEvents->mOnAnimationEvent1 = [](SceneObject&) { PlaySe(Key::JV_SE_019, Port::AUTO_SE3); };
    return true;
  }
  if (mSave->CanGetFriendGift()) {
    mBigGiftAnimator->SetTrigger("GiftShake");
  } else {
    mBigGiftAnimator->SetTrigger("OpenGiftWait");
    SafeSetActive(mBRComplete, true);
  }
  return false;
}

}  // namespace jorvel
