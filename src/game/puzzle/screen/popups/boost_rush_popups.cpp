/*
 * Drives two popups of the boost rush event. The first reads the saved streak once, when it is set
 * up, to light its steps, while a routine started on each enable keeps the time left current. The
 * second animates its own entrance and exit, remembers which button was pressed, and passes on the
 * answer from its close handler, after the popup has been deleted.
 */
#include "game/puzzle/screen/popups/boost_rush_popups.h"

#include "engine/animation/animator.h"
#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/text/format.h"
#include "engine/ui/text.h"
#include "game/core/time/date_time_util.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/save/events/event_save.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

// Scaling, turning and flying all last this long, so the joined tweens end together.
constexpr float kSpinSeconds = 1;

}  // namespace

REGISTER_COMPONENT(BoostRushInfoPopup);
REGISTER_COMPONENT(BRStartPopup);

void BoostRushInfoPopup::Describe(ComponentFields<BoostRushInfoPopup>& f) {
  f.Base<PopupBase>();
  f("mItemAnimatorList", &BoostRushInfoPopup::mItemAnimatorList);
  f("mDots", &BoostRushInfoPopup::mDots);
  f("mClearFilters", &BoostRushInfoPopup::mClearFilters);
  f("mTimeText", &BoostRushInfoPopup::mTimeText);
  f("mWindowAnime", &BoostRushInfoPopup::mWindowAnime);
  f.Handler("OnClick_Play", &BoostRushInfoPopup::OnClick_Play);
  f.Handler("OnClick_Close", &BoostRushInfoPopup::OnClick_Close);
}

void BoostRushInfoPopup::InitPopup(Callback<> play, Callback<> close) {
  mPlayCallBack = std::move(play);
  mCloseCallBack = std::move(close);
  // The window's animation waits for the popup to have opened.
  OnOpend.Add(this, [this] { mWindowAnime->SetTrigger("open"); });
  UpdateAnimators();
}

void BoostRushInfoPopup::UpdateAnimators() {
  const auto save = ScheduleManager::Instance().mCurrentSave_BoostRush();
  const int steps = static_cast<int>(mItemAnimatorList.size());
  // Without a save the streak counts as 0, and a long one stays on the last step: with 4 steps, 6
  // wins give index 3. An empty list gives -1, and the loop does not run.
  const int reached = std::min(save ? save->mWinCount : 0, steps - 1);
  for (int i = 0; i < steps; ++i) {
    // One step plays, while dots and filters are lit up to and including it. With 2 wins and 4
    // steps, step 2 plays, dots 0 to 2 are on and dot 3 is off.
    mItemAnimatorList[i]->SetTrigger(i == reached ? "play" : "stop");
    // The prefab must supply at least as many dots and filters as animators, since at() throws on
    // a missing one.
    mDots.at(i)->SetActive(i <= reached);
    mClearFilters.at(i)->SetActive(i <= reached);
  }
}

void BoostRushInfoPopup::OnEnable() { StartRoutine(ShowTimeLeft()); }

Task<> BoostRushInfoPopup::ShowTimeLeft() {
  for (;;) {
    // Looked up anew on each turn, so an event that ends while the popup is open changes to the
    // out-of-term text.
    const auto& schedule = ScheduleManager::Instance().mCurrentSchedule_BoostRush;
    const int64_t now = DateTimeUtil::NowSeconds();
    if (!schedule || !ScheduleManager::IsValid(*schedule, now)) {
      mTimeText->SetText(LocalizeManager::GetWording("COMMON_OUTOFTERM"));
    } else {
      // 3725 seconds left become 1 hour, 2 minutes and 5 seconds.
      const auto [hours, minutes, seconds] = DateTimeUtil::SecondToHMS(schedule->InvalidAt - now);
      mTimeText->SetText(Format(LocalizeManager::GetWording("COMMON_REMAINTIME_FORMAT"), hours, minutes, seconds));
    }
    co_await WaitRealSeconds(DateTimeUtil::SecondsToNextSecond());
  }
}

void BoostRushInfoPopup::OnClick_Close() {
  // Runs while the popup is still open, unlike the answer of BRStartPopup, which waits until it
  // has closed.
  mCloseCallBack();
  Close();
}

void BRStartPopup::Describe(ComponentFields<BRStartPopup>& f) {
  f.Base<PopupBase>();
  f.Handler("OnClick_Ok", &BRStartPopup::OnClick_Ok);
  f.Handler("OnClick_Close", &BRStartPopup::OnClick_Close);
}

void BRStartPopup::InitPopup(Callback<> ok, Callback<> close, Ref<SceneObject> closeTarget) {
  mCloseAnimeTarget = closeTarget;
  // The default answer, so that a close that did not come through the OK button counts as a
  // refusal.
  mCloseKind = CLOSEKIND::CLOSE;
  OnClose.Add(this, [this, ok, close] {
    // Copied to a local before the popup is deleted, as the members and this handler's captures
    // may go with it. Either callback may be empty.
    const Callback<> answer = mCloseKind == CLOSEKIND::OK ? ok : close;
    PopupManager::Instance().DeletePopup(*this);
    if (answer) answer();
  });
}

void BRStartPopup::Answer(CLOSEKIND kind, AddressableKeyEnum sound) {
  // Presses during the entrance or exit are ignored, so a second tap cannot change the answer or
  // close twice.
  if (IsTweenig()) return;
  SoundManager::Instance().Play(sound, {.port = Define::Jorvel::Port::SE3, .priority = 10});
  // Must be set before Close, because the close handler reads it to choose the callback.
  mCloseKind = kind;
  Close();
}

// Two whole turns, which end at the starting angle. RotateMode::Full makes the tween go through
// them instead of taking the shortest way, which would be no turn.
Tween BRStartPopup::Spin() { return transform().TweenLocalRotate({0, 0, -720}, kSpinSeconds, RotateMode::Full); }

Tween BRStartPopup::PlayEntrance() {
  transform().SetLocalScale({0.001f, 0.001f, 1});
  return Sequence(this).Append(transform().TweenScale(tgScale, kSpinSeconds).Ease(Ease::OutBack)).Join(Spin());
}

Tween BRStartPopup::PlayExit() {
  Sequence exit = Sequence(this).Append(transform().TweenScale(0, kSpinSeconds).Ease(Ease::Linear)).Join(Spin());
  // With no target, the popup shrinks where it stands.
  if (!mCloseAnimeTarget) return exit;
  const Vector3 target = mCloseAnimeTarget->transform().position();
  // Moves only across the screen: the popup keeps its own depth and does not take the target's.
  return exit.Join(transform().TweenMove({target.x, target.y, transform().position().z}, kSpinSeconds));
}

}  // namespace jorvel
