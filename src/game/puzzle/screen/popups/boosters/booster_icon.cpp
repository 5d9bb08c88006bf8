/*
 * Draws one booster button from the save data and plays an effect when the stock grows. SetData
 * names the booster and runs a first UpdateDisplay, which reads the count and timer stage, stores
 * them in mLastNum and mNowTimer, and redraws. The count's visibility and the timer's entrance
 * work from those stored values without reading the save again. A gain effect ends in FinishGain,
 * which runs the callbacks that waited for it.
 */
#include "game/puzzle/screen/popups/boosters/booster_icon.h"

#include "engine/prefab/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

constexpr int kMostShown = 99;
constexpr Color kDimmed{0.5f, 0.5f, 0.5f, 1};

}  // namespace

REGISTER_COMPONENT(BoosterIcon);
REGISTER_COMPONENT(PuzzleBoosterListItem);

void BoosterIcon::Describe(ComponentFields<BoosterIcon>& f) {
  f("mIcon", &BoosterIcon::mIcon);
  f("mLock", &BoosterIcon::mLock);
  f("mTimer", &BoosterIcon::mTimer);
  f("mTimerInners", &BoosterIcon::mTimerInners);
  f("mNum", &BoosterIcon::mNum);
  f("mPlus", &BoosterIcon::mPlus);
  f("mNumEffect", &BoosterIcon::mNumEffect).Optional();
  f.Handler("OnClick_Btn", &BoosterIcon::OnClick_Btn);
}

void BoosterIcon::SetData(BoosterId kind, ClickCallback clicked, bool timerShown) {
  mBoosterId = kind;
  mOnClickCb = std::move(clicked);
  mTimerDisplayEnable = timerShown;
  // White clears an earlier dimming, but mLocked keeps its value, so a locked booster needs
  // SetLock after this call.
  mIcon->SetColor(Color::White());
  UpdateDisplay(false, false);
}

void BoosterIcon::UpdateDisplay(bool anime, bool forceAnime, Callback<> finished) {
  const Data::User::Item& items = *Data::UserData::Instance().mItem;
  const int count = items.GetBooster(mBoosterId);
  // The first update has no earlier count, so value_or compares the count with itself and nothing
  // has risen. Later, 3 followed by 5 is a rise, and 5 followed by 3 is not.
  const bool risen = std::exchange(mLastNum, count).value_or(count) < count;
  mNum->SetText(count > kMostShown ? "99+" : std::to_string(count));
  ShowCount();

  const Define::Item::Id stock = items.GetBoosterItemId(mBoosterId);
  ItemHelper::GetIconSprite(
      stock, Bind(this, [this](std::shared_ptr<Sprite> sprite) { mIcon->SetSprite(std::move(sprite)); }));
  mNowTimer = items.GetEarliestItemDeadlineIconTimerStatus(stock);
  SafeSetActive(mTimer, mTimerDisplayEnable && mNowTimer != TimerStage::NONE);
  SetTimerInners(mTimerInners, mNowTimer);

  forceAnime || (anime && risen) ? PlayGainAnimation(std::move(finished)) : finished();
}

void BoosterIcon::SetTimerInners(std::span<const Ref<Image>> images, TimerStage stage) {
  // Stage value 2 matches i = 1 and hides the other images; 0, or a value above the list's size,
  // hides them all.
  for (size_t i = 0; i < images.size(); ++i) SafeSetActive(images[i], i + 1 == static_cast<size_t>(stage));
}

void BoosterIcon::SetLock(bool lock) {
  mLocked = lock;
  SafeSetActive(mLock, lock);
  mIcon->SetColor(lock ? kDimmed : Color::White());
  ShowCount();
}

// The lock takes the place of the count.
void BoosterIcon::ShowCount() {
  SafeSetActive(mNum, !mLocked);
  SafeSetActive(mPlus, !mLocked && mLastNum.value_or(0) == 0);
}

void BoosterIcon::SetTutorialDisable() {
  SafeSetActive(mLock, false);
  mIcon->SetColor(kDimmed);
}

void BoosterIcon::PlayGainAnimation(Callback<> finished) {
  const Ref<AnimationEvents> events = mNumEffect ? mNumEffect->GetComponent<AnimationEvents>() : nullptr;
  // Without an effect, or in an inactive hierarchy, no clip would report its end, so the callback
  // runs now.
  if (!events || !sceneObject().activeInHierarchy()) return finished();
  IsAnimePlaying = true;
  // A gain that restarts one still playing adds its callback to the list, and the one finish runs
  // both.
  mAfterGain.push_back(std::move(finished));
  events->mOnAnimationEvent1 = [](SceneObject&) { SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_009); };
  events->mOnAnimationFinish = Bind(this, [this](SceneObject&) { FinishGain(); });
  // Activation plays its clip from the start.
  mNumEffect->SetActive(false);
  mNumEffect->SetActive(true);
}

void BoosterIcon::FinishGain() {
  // The clip's end and OnDisable both lead here; clearing the flag first lets just one of them end
  // a gain.
  if (!std::exchange(IsAnimePlaying, false)) return;
  SafeSetActive(mNumEffect, false);
  // The list is emptied before the calls, so a callback that starts another gain adds to a fresh
  // list, not the one being walked.
  for (const Callback<>& finished : std::exchange(mAfterGain, {})) finished();
}

bool BoosterIcon::StartTimerBirthAnimation(float delay) {
  mTimerDisplayEnable = true;
  // mNowTimer dates from the last UpdateDisplay. The display stays enabled even when this returns
  // false, so a later update can show the timer.
  if (mNowTimer == TimerStage::NONE) return false;
  Tweens::Of(mTimer->transform()).Kill(true);
  DelayedCall(this, delay,
              Bind(this,
                   [this] {
                     SafeSetActive(mTimer, mTimerDisplayEnable && mNowTimer != TimerStage::NONE);
                     mTimer->transform().SetLocalScale({2, 2, 1});
                     mTimer->transform().TweenScale(1, 0.4f).Ease(Ease::OutBounce);
                   }))
      .Unscaled();
  return true;
}

void PuzzleBoosterListItem::Describe(ComponentFields<PuzzleBoosterListItem>& f) {
  f("mBoosterIcon", &PuzzleBoosterListItem::mBoosterIcon);
}

void PuzzleBoosterListItem::SetData(Define::Item::BoosterId kind, BoosterIcon::ClickCallback clicked, bool lock) {
  mBoosterID = kind;
  mBoosterIcon->SetData(kind, std::move(clicked), true);
  mBoosterIcon->SetLock(lock);
}

}  // namespace jorvel
