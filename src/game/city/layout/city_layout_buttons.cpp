// The time-zone and photograph buttons, the city-name curtain, and the tutorials that point at the overlay.
//
// The two buttons' clips are numbered in frames: frame 0 shows the locked look, the opened frame (130) the opened one,
// and the unlocking sounds at frame 50.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/res_manager.h"
#include "game/city/layout/city_layout.h"
#include "game/core/util/util.h"
#include "game/core/variables/variables.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Clip = AnimatorStateNameEnum;
using Speech = TutorialWindow::Speech;

constexpr int kUnlockSoundFrame = 50;
// The end of a clip, allowing for rounding.
constexpr float kTimeTolerance = 1e-5f;
constexpr int kPhotoIconStep = 20140;
constexpr int kPhotoTutorialDoneStep = 20100;
constexpr int kPhotoCircleStep = 2;
constexpr Vector3 kCursorOffset{30, 12, 0};
constexpr Vector3 kCircleOffset{0, 52, 0};
// The circle starts at 10 times its size and closes in to 1 when shown; when dismissed it grows
// from there to 20. Both moves take kCircleSeconds.
constexpr float kCircleStartScale = 10;
constexpr float kCircleEndScale = 20;
constexpr float kCircleSeconds = 0.5f;
constexpr float kAfterCircleSeconds = 0.5f;

void LogStep(int step) { ActionLogManager::Send_step_new({.step = step, .place = ActionLog::FunnelPlace::City}, true); }

bool IsNightModeOpen() {
  return Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode);
}

// A city without save data counts as not cleared.
bool IsClearedByDay(int cityId) {
  const auto city = Data::UserData::Instance().mCitys->GetCitySaveDataIfExists(cityId);
  return city && city->IsCleared(Define::City::TimeZone::Day);
}

Task<> OneFrame() { co_await NextFrame(); }
// The condition is moved into the coroutine, which keeps the function object alive while it waits.
// Anything the condition captures by reference must still outlive the wait.
Task<> Until(std::function<bool()> condition) { co_await WaitUntil(std::move(condition)); }
Task<> Seconds(float seconds) { co_await WaitSeconds(seconds); }

// A missing object gives a null transform, so callers can pass an unset root without checking it
// first.
Ref<Transform> TransformOf(const Ref<SceneObject>& object) { return object ? &object->transform() : nullptr; }

// A step of a tutorial that talks from the overlay, as the table of steps gives it.
struct TalkStep {
  Vector3 position;
  TutorialWindow::OpenType open;
  // A wording key, not the text itself; Talk looks it up when the step is shown.
  std::string_view text;
  TutorialWindow::FaceType face = TutorialWindow::FaceType::TW_NORMAL;
  bool filter = false;
  int loggedStep = 0;
};

// The first step opens the window with a scaling effect; the later ones use None, since they
// continue the same talk at the same position.
constexpr std::array kPhotoModeSteps{
    TalkStep{{0, 425, 0}, TutorialWindow::OpenType::Scale, "TUTORIAL_PHOTO_01", {}, false, 20141},
    TalkStep{{0, 425, 0}, TutorialWindow::OpenType::None, "TUTORIAL_PHOTO_02", {}, false, 20142},
    TalkStep{{0, 425, 0}, TutorialWindow::OpenType::None, "TUTORIAL_PHOTO_03", {}, false, 20143},
};
constexpr std::array kDailySaleSteps{
    TalkStep{{0, 240, 0}, TutorialWindow::OpenType::Scale, "TUTORIAL_DAILYITEM_00", {}, true, 20130},
    TalkStep{{0, 240, 0},
             TutorialWindow::OpenType::None,
             "TUTORIAL_DAILYITEM_01",
             TutorialWindow::FaceType::TW_SIDE,
             false,
             20131},
};

void Talk(Transform& overlay, const TalkStep& step, Callback<> finished) {
  const Speech speech{.text = LocalizeManager::GetWording(step.text),
                      .open = step.open,
                      .face = step.face,
                      .arrow = true,
                      .filter = step.filter};
  TutorialUIManager::Instance().SetTutorialWindow({.parent = &overlay, .position = step.position}, speech,
                                                  std::move(finished));
  // Logged as soon as the window has been requested, without waiting for the player to finish the
  // step; that moment is reported through the callback.
  LogStep(step.loggedStep);
}

}  // namespace

void CityLayout::ShowTimeZoneButton() {
  if (m_TimeZoneRoot) m_TimeZoneRoot->sceneObject().SetActive(true);
}

void CityLayout::HideTimeZoneButton() {
  if (m_TimeZoneRoot) m_TimeZoneRoot->sceneObject().SetActive(false);
}

// A missing root counts as hidden. Just the root's own flag is read, the one that
// ShowTimeZoneButton and HideTimeZoneButton set.
bool CityLayout::IsShowTimeZoneButton() const { return m_TimeZoneRoot && m_TimeZoneRoot->sceneObject().activeSelf(); }

// Holds an animator still on one frame of a state. It enters the state at its start with speed 0,
// waits a frame, then jumps to the wanted frame; the speed stays 0, so the pose remains until
// something plays the animator again.
Task<> CityLayout::FreezeAnimatorAsync(Ref<Animator> animator, AnimatorStateNameEnum state, int frame,
                                       CancellationToken ct) {
  if (!animator) co_return;
  const int layer = AnimatorStateNameHelper::GetStateLayer(state);
  animator->Play(AnimatorStateNameHelper::GetStateHash(state), layer, 0);
  animator->SetSpeed(0);
  animator->SetEnabled(true);
  // The clip is needed to turn a frame number into a time, and it can be asked for just once the
  // state has been entered. Without a clip the animator stays at the start of the state.
  const std::shared_ptr<AnimationClip> clip = animator->GetCurrentClip(layer);
  if (!clip) co_return;
  co_await WithCancellation(ct, OneFrame());
  // The animator may have been destroyed during the frame of waiting.
  if (!animator) co_return;
  animator->Play(AnimatorStateNameHelper::GetStateHash(state), layer,
                 Util::GetAnimationClipTime(*clip, static_cast<float>(frame)));
}

Task<> CityLayout::SetTimeZoneAsync(Zone timezone, CancellationToken ct) {
  // TimeZone is not changed until the overlay is idle, so a running transition finishes with the
  // old value.
  co_await WithCancellation(ct, Until([this] { return !IsBusy(); }));
  TimeZone = timezone;
  std::optional<Zone> icon;
  switch (timezone) {
    case Zone::Day:
      // The icon shows the zone the button leads to, not the current one: by day it shows night.
      icon = Zone::Night;
      if (!IsNightModeOpen()) {
        // By day there are three looks. Without the night-mode flag the button rests on the locked
        // frame; with the flag and the city cleared by day, on the opened frame of the same clip;
        // with the flag but the city not yet cleared, on frame 0 of the separate NightModeOpen
        // clip.
        co_await FreezeAnimatorAsync(m_TimeZoneMecanim, Clip::TimeZone_BaseLayer_TimeZoneNightModeLock,
                                     m_TimeZoneLockedFrame, ct);
      } else if (IsClearedByDay(CityID)) {
        co_await FreezeAnimatorAsync(m_TimeZoneMecanim, Clip::TimeZone_BaseLayer_TimeZoneNightModeLock,
                                     m_TimeZoneOpenedFrame, ct);
      } else {
        co_await FreezeAnimatorAsync(m_TimeZoneMecanim, Clip::TimeZone_BaseLayer_TimeZoneNightModeOpen, 0, ct);
      }
      break;
    case Zone::Night:
      icon = Zone::Day;
      co_await FreezeAnimatorAsync(m_TimeZoneMecanim, Clip::TimeZone_BaseLayer_TimeZoneNightModeLock,
                                   m_TimeZoneOpenedFrame, ct);
      break;
  }
  // A zone other than day or night sets no icon, so TimeZone is updated while the image keeps its
  // sprite. A zone without an entry in m_TimeZoneSprite also leaves the image alone.
  if (!icon || !m_TimeZoneImage) co_return;
  if (const auto sprite = m_TimeZoneSprite.find(*icon); sprite != m_TimeZoneSprite.end()) {
    m_TimeZoneImage->SetSprite(sprite->second);
  }
}

Task<> CityLayout::SwapTimeZoneImageAsync(CancellationToken ct) {
  if (TimeZone == Zone::Day) {
    co_await SetTimeZoneAsync(Zone::Night, ct);
  } else if (TimeZone == Zone::Night) {
    co_await SetTimeZoneAsync(Zone::Day, ct);
  }
}

// Plays a state once at normal speed, from its start to its end, and returns when the end is
// reached or the animator is gone. The unlocking sound is started along the way.
Task<> CityLayout::PlayUnlockAnimationAsync(Ref<Animator> animator, AnimatorStateNameEnum state, CancellationToken ct) {
  if (!animator) co_return;
  const int layer = AnimatorStateNameHelper::GetStateLayer(state);
  animator->Play(AnimatorStateNameHelper::GetStateHash(state), layer, 0);
  animator->SetSpeed(1);
  animator->SetEnabled(true);
  // The frame of waiting lets the animator enter the state, so that the clip and the time read
  // below belong to it and not to the previous one.
  co_await WithCancellation(ct, OneFrame());
  const std::shared_ptr<AnimationClip> clip = animator ? animator->GetCurrentClip(layer) : nullptr;
  // The value -1 marks a missing clip; the animation is still awaited, but without the sound.
  const float frames = clip ? Util::GetAnimationClipMaxFrame(*clip) : -1;
  bool sounded = false;
  while (animator) {
    const float time = animator->GetCurrentStateInfo(layer).normalizedTime;
    // Normalized time times the clip's length gives the current frame: in a clip of 200 frames the
    // sound starts once the time reaches 0.25. Comparing with >= matters because a slow frame can
    // step over 50, and the flag keeps the sound from repeating on later frames.
    if (!sounded && frames >= 0 && frames * time >= kUnlockSoundFrame) {
      sounded = true;
      SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_009);
    }
    // Tested after the sound, so a long frame that jumps straight to the end still plays it.
    if (time >= 1 - kTimeTolerance) co_return;
    co_await WithCancellation(ct, OneFrame());
  }
}

// Runs the same clip that SetTimeZoneAsync freezes. It changes neither TimeZone nor the icon.
Task<> CityLayout::PlayOpenTimeZoneAnimationAsync(CancellationToken ct) {
  return PlayUnlockAnimationAsync(m_TimeZoneMecanim, Clip::TimeZone_BaseLayer_TimeZoneNightModeLock, ct);
}

// Not a coroutine itself: the root is activated during the call, before the freezing task is
// awaited, so the animator is already on an active object when it is told to play.
Task<> CityLayout::ShowPhotographButtonAsync(bool locked, CancellationToken ct) {
  if (m_PhotographRoot) m_PhotographRoot->SetActive(true);
  return FreezeAnimatorAsync(m_PhotographMecanim, Clip::Photograph_BaseLayer_Photograph,
                             locked ? m_PhotographLockedFrame : m_PhotographOpenedFrame, ct);
}

void CityLayout::HidePhotographButton() {
  if (m_PhotographRoot) m_PhotographRoot->SetActive(false);
}

Task<> CityLayout::PlayOpenPhotographAnimationAsync(CancellationToken ct) {
  return PlayUnlockAnimationAsync(m_PhotographMecanim, Clip::Photograph_BaseLayer_Photograph, ct);
}

// The names are taken by value, so the coroutine owns them while the prefab loads. A failed load
// ends it quietly.
Task<> CityLayout::ShowCityNameCurtainAsync(std::string country_name, std::string city_name, CancellationToken ct) {
  const std::shared_ptr<Prefab> prefab =
      co_await WithCancellation(ct, ResManager::Instance().Load<Prefab>(AddressableKeyEnum::CityNameCurtain));
  if (!prefab) co_return;
  const Ref<SceneObject> curtain = ResManager::InstantiateGameObject(prefab, &transform());
  Ref<Animator> animator;
  if (const Ref<Variables> names = curtain->GetComponent<Variables>()) {
    if (const Ref<Text> country = names->Get<Text>("Country")) country->SetText(country_name);
    if (const Ref<Text> city = names->Get<Text>("City")) city->SetText(city_name);
    animator = names->Get<Animator>("Mecanim");
  }
  // The animator's progress decides when the curtain goes, so without one the curtain is removed
  // at once instead of staying on screen.
  if (!animator) co_return curtain->Destroy();

  animator->SetSpeed(1);
  animator->SetEnabled(true);
  const int layer = AnimatorStateNameHelper::GetStateLayer(Clip::CityNameCurtain_BaseLayer_CityNameCurtain);
  // The whole part of the normalized time counts finished passes: 0.4 gives 0 and 1.02 gives 1.
  // Waiting for it to exceed the first reading ends the wait after one pass even if the clip
  // loops.
  const auto passes = [&] { return std::floor(animator->GetCurrentStateInfo(layer).normalizedTime); };
  const float first = passes();
  co_await WithCancellation(ct, Until([&] { return !animator || passes() > first; }));
  co_await WithCancellation(ct, OneFrame());
  if (animator) {
    animator->SetSpeed(0);
    animator->SetEnabled(false);
  }
  if (curtain) curtain->Destroy();
}

void CityLayout::ShowPhotoIconTutorialSuggestion() {
  // HidePhotoIconTutorial does nothing unless this flag is set.
  m_HasPhotographTapTutorial = true;
  TutorialUIManager& tutorial = TutorialUIManager::Instance();
  tutorial.DisplayTutorialCursor({.parent = TransformOf(m_PhotographRoot), .position = kCursorOffset});
  tutorial.SetTutorialWindow({.parent = &transform()}, {.text = LocalizeManager::GetWording("TUTORIAL_PHOTO_00"),
                                                        .open = TutorialWindow::OpenType::Scale,
                                                        .face = TutorialWindow::FaceType::TW_NORMAL});
  LogStep(kPhotoIconStep);
  if (m_PhotographButton) {
    // The button has to take taps while the cursor points at it, so both its click action and the
    // raycast target of its graphic are switched on here.
    m_PhotographButton->CanClickAction = true;
    if (const Ref<Graphic> graphic = m_PhotographButton->targetGraphic()) graphic->SetRaycastTarget(true);
  }
}

Task<> CityLayout::ShowPhotoIconTutorialCircle(CancellationToken ct) {
  using Define::RenounceFlag::Id;
  BitFlag& renounce = Data::UserData::Instance().mPlayer->RenounceFlag;
  // The step is sent just when stage 6 is cleared and the start flag is still off. Setting the
  // flag right after keeps a later call from sending it again.
  if (!renounce.IsOn(Id::Stage_6_PhotoTutorial_Start) && renounce.IsOn(Id::Stage_6_Cleared)) {
    ActionLogManager::Send_step_6({.step = kPhotoCircleStep}, true);
    renounce.On(Id::Stage_6_PhotoTutorial_Start);
  }
  bool scaled = false;
  TutorialUIManager& tutorial = TutorialUIManager::Instance();
  // The circle's callback starts the shrinking, and the end of the shrinking sets the flag awaited
  // below, so this task finishes with the circle at its resting size.
  tutorial.DisplayTutorialCircle(
      {.parent = TransformOf(m_PhotographRoot), .position = kCircleOffset}, kCircleStartScale,
      [&tutorial, &scaled] { tutorial.ScaleAnimationTutorialCircle(1, kCircleSeconds, [&scaled] { scaled = true; }); });
  co_await WithCancellation(ct, Until([&scaled] { return scaled; }));
}

Task<> CityLayout::HidePhotoIconTutorial(CancellationToken ct) {
  if (!m_HasPhotographTapTutorial) co_return;
  TutorialUIManager& tutorial = TutorialUIManager::Instance();
  tutorial.DestroyTutorialCursor();
  tutorial.DestroyTutorialWindow(TutorialWindow::CloseType::Scale);
  bool removed = false;
  // The circle is destroyed at the end of its growth, not before, so that the effect is seen in
  // full.
  tutorial.ScaleAnimationTutorialCircle(kCircleEndScale, kCircleSeconds, [&tutorial, &removed] {
    tutorial.DestroyTutorialCircle();
    removed = true;
  });
  co_await WithCancellation(ct, Until([&removed] { return removed; }));
  co_await WithCancellation(ct, Seconds(kAfterCircleSeconds));
  // Cleared after both waits, so the tutorial still counts as showing until its circle has gone
  // and the pause is over. The completion events follow.
  m_HasPhotographTapTutorial = false;

  const int passed = Data::UserData::Instance().mActionLogSaves->mTutorialPassedCount;
  ActionLogManager::Send_tutorials(
      {.step = kPhotoTutorialDoneStep, .total_count = passed, .place = ActionLog::FunnelPlace::City}, true);
  LogStep(kPhotoTutorialDoneStep);
  AppsFlyerManager::SendEvent_TUTORIAL_COMPLETION(kPhotoTutorialDoneStep);
}

void CityLayout::ShowPhotoModeTutorial(int step) {
  // Steps count from 1, so step 1 reads entry 0 of the table; with three entries, 0 and 4 are
  // ignored.
  if (step < 1 || step > static_cast<int>(kPhotoModeSteps.size())) return;
  // Photo mode hides the overlay, so its lesson stands on the canvas beside it.
  Talk(transform().parent() ? *transform().parent() : transform(), kPhotoModeSteps.at(step - 1), {});
}

// A step outside the table returns without a window, and _finishcb is then not called, so a caller
// waiting for it must pass a valid step.
void CityLayout::ShowDailySaleTutorial(int step, Callback<> _finishcb) {
  if (step < 1 || step > static_cast<int>(kDailySaleSteps.size())) return;
  Talk(transform(), kDailySaleSteps.at(step - 1), std::move(_finishcb));
}

}  // namespace jorvel
