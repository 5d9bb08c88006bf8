// The game's one booster button: a picture, the count held, a lock, and a timer for stock that expires.
// Its prefab is stage/BoosterIcon (120 x 120); PuzzleBoosterListItem is the same button as an item of the bar.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/save/items/item.h"

namespace jorvel {

class Image;
class Text;

class BoosterIcon : public Component {
 public:
  using BoosterId = Define::Item::BoosterId;
  using TimerStage = Data::User::Item::BOOSTER_TIMER_DISPLAY;
  using ClickCallback = Callback<BoosterId, BoosterIcon&>;

  // Shows the one image that stands for the stage; the first is TIMER1's.
  static void SetTimerInners(std::span<const Ref<Image>> images, TimerStage stage);

  void SetData(BoosterId kind, ClickCallback clicked, bool timerShown);
  // With `anime` a count that has risen plays the gain. `finished` comes after that, or at once.
  void UpdateDisplay(bool anime, bool forceAnime, Callback<> finished = {});
  void SetClickCb(ClickCallback clicked) { mOnClickCb = std::move(clicked); }
  void SetLock(bool lock);
  void SetTutorialDisable();
  void PlayGainAnimation(Callback<> finished = {});
  // False when the booster has no timer to show.
  bool StartTimerBirthAnimation(float delay);
  void OnClick_Btn() { mOnClickCb(mBoosterId, *this); }

  static void Describe(ComponentFields<BoosterIcon>& f);

  BoosterId mBoosterId{};
  bool IsAnimePlaying = false;

 private:
  void OnDisable() override { FinishGain(); }
  void FinishGain();
  void ShowCount();

  Ref<Image> mIcon;
  Ref<Image> mLock;
  Ref<Image> mTimer;
  std::vector<Ref<Image>> mTimerInners;
  Ref<Text> mNum;
  Ref<Image> mPlus;
  Ref<SceneObject> mNumEffect;

  ClickCallback mOnClickCb;
  std::vector<Callback<>> mAfterGain;
  std::optional<int> mLastNum;
  bool mTimerDisplayEnable = true;
  bool mLocked = false;
  TimerStage mNowTimer = TimerStage::NONE;
};

class PuzzleBoosterListItem : public Component {
 public:
  void SetData(Define::Item::BoosterId kind, BoosterIcon::ClickCallback clicked, bool lock);
  void UpdateDisplay(bool anime, bool forceAnime) { mBoosterIcon->UpdateDisplay(anime, forceAnime); }

  static void Describe(ComponentFields<PuzzleBoosterListItem>& f);

  Ref<BoosterIcon> mBoosterIcon;
  Define::Item::BoosterId mBoosterID{};
};

}  // namespace jorvel
