// The first day of the seven-day bonus explains itself before its stamp: the window, then the first day, then the
// seventh, each pointed at and told by the guide, with a tap to go on.
#include "engine/async/completion.h"
#include "engine/async/wait.h"
#include "engine/ui/image.h"
#include "game/actionlog/action_log_manager.h"
#include "game/events/continuous_login_popup.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data_manager.h"
#include "game/story/tutorial/tutorial_ui_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Define::TutorialFlag::Id;
using Face = TutorialWindow::FaceType;
using Pose = TutorialUIManager::ArrowPose;

constexpr float kBeforeSeconds = 0.5f;
constexpr float kOverlayScale = 10;
constexpr float kNarrowSeconds = 0.5f;
constexpr Vector3 kWindowAt{0, 250, 0};
constexpr Vector3 kBoxAt{0, -90, 0};
constexpr Vector2 kBoxSize{5, 3.3f};
constexpr Vector3 kLastDayAt{-10, 10, 0};
constexpr float kFirstDayCircle = 0.8f;
constexpr float kLastDayCircle = 1.1f;
constexpr size_t kFirstDay = 0;
// Indexes into `mItem` start at zero, so 6 is the seventh cell, and `PlayTutorial` needs at least
// seven cells before it may use it.
constexpr size_t kLastDay = 6;

struct Talk {
  const char* wording;
  Face face;
  bool filter;
  int step;
};
constexpr Talk kAboutTheWindow{"TUTORIAL_LOGIN_BONUS_00", Face::TW_NORMAL, false, 20120};
constexpr Talk kAboutTheFirstDay{"TUTORIAL_LOGIN_BONUS_01", Face::TW_SIDE, false, 20121};
constexpr Talk kAboutTheLastDay{"TUTORIAL_LOGIN_BONUS_02", Face::TW_SIDE, false, 20122};
constexpr Talk kGoodbye{"TUTORIAL_LOGIN_BONUS_03", Face::TW_NORMAL, true, 20123};

TutorialUIManager& Guide() { return TutorialUIManager::Instance(); }

// Finishes when the window has opened, not when the player has tapped: each caller adds its arrow
// and waits for the tap itself. The step is sent after the opening, so a talk cut short before its
// window stands is not counted as reached.
Task<> Say(Ref<Transform> popup, Talk talk) {
  const Completion<> opened;
  Guide().SetTutorialWindow({popup, kWindowAt},
                            {.text = LocalizeManager::GetWording(talk.wording),
                             .open = TutorialWindow::OpenType::Scale,
                             .face = talk.face,
                             .arrow = true,
                             .filter = talk.filter},
                            opened);
  co_await opened;
  ActionLogManager::Send_step_new({.step = talk.step, .place = ActionLog::FunnelPlace::City}, true);
}

void StopTalking() { Guide().DestroyTutorialWindow(TutorialWindow::CloseType::Scale); }

// The circle stands on the popup over the day's icon, so that it covers the days after that one too.
Task<> CircleDay(Ref<Transform> popup, Ref<Transform> day, Vector3 at, float scale) {
  // Each effect gets its own completion, awaited before the next begins. The circle is first
  // placed at the large `kOverlayScale` and only then narrowed to `scale`, for instance from 10 to
  // 0.8 on the first day.
  const Completion<> placed;
  Guide().DisplayTutorialCircle({.parent = popup, .position = day->position(), .isWorld = true, .offset = at},
                                kOverlayScale, placed);
  co_await placed;
  const Completion<> narrowed;
  Guide().ScaleAnimationTutorialCircle(scale, kNarrowSeconds, narrowed);
  co_await narrowed;
}

}  // namespace

Task<> ContinuousLoginPopup::PlayTutorial() {
  Data::User::Player& player = ThePlayer();
  // Every test must pass before the flag is touched, so a popup turned away here does not use up
  // the explanation. With six cells `6 <= 6` returns at once; with seven, `mItem[6]` is valid
  // below.
  if (mInfo->mServerSetting.GroupID != kWeeklyGroupId || mInfo->Progress() != 1 ||
      player.TutorialFlag.IsOn(Id::LOGIN_BONUS_7DAYS) || mItem.size() <= kLastDay) {
    co_return;
  }
  // Before anything shows, so that it is told once even when the game ends half-way.
  player.TutorialFlag.On(Id::LOGIN_BONUS_7DAYS);
  UserDataManager::Instance().Save(false);
  co_await WaitSeconds(kBeforeSeconds);
  const Ref<Transform> self(&transform());

  // The box closes in on the window before the guide speaks, and its arrow comes after the talk
  // has opened, so what is told is already framed.
  const Completion<> boxed;
  Guide().DisplayTutorialBox({self, kBoxAt}, kOverlayScale, boxed);
  co_await boxed;
  const Completion<> narrowed;
  Guide().ScaleAnimationTutorialBox(kBoxSize, kNarrowSeconds, narrowed);
  co_await narrowed;
  co_await Say(self, kAboutTheWindow);
  Guide().EnableTutorialBoxArrowL(Pose{.position = {-250, -220, 0}, .scale = 1.8f, .degrees = 55});
  co_await TutorialUIManager::TapWait();

  StopTalking();
  // The box belongs to the first talk only and goes before a circle takes over the pointing.
  Guide().DestroyTutorialBox();
  co_await CircleDay(self, mItem[kFirstDay]->transform(), {}, kFirstDayCircle);
  co_await Say(self, kAboutTheFirstDay);
  Guide().EnableTutorialCircleArrowR(Pose{.position = {120, -120, 0}, .scale = 1.8f, .degrees = -45});
  co_await TutorialUIManager::TapWait();

  StopTalking();
  // The circle is not destroyed after the first day: this call places it anew, wide again, over
  // the seventh cell, and it is removed once after that talk.
  co_await CircleDay(self, mItem[kLastDay]->transform(), kLastDayAt, kLastDayCircle);
  co_await Say(self, kAboutTheLastDay);
  Guide().EnableTutorialCircleArrowL(Pose{.position = {-120, -120, 0}, .scale = 1.8f, .degrees = 45});
  co_await TutorialUIManager::TapWait();

  StopTalking();
  Guide().DestroyTutorialCircle();
  co_await Say(self, kGoodbye);
  co_await TutorialUIManager::TapWait();
  // `kGoodbye` is the one talk opened with the filter on, so the filter is switched off here
  // before its window closes.
  Guide().SetTutorialWindowFilter(false);
  StopTalking();
}

}  // namespace jorvel
