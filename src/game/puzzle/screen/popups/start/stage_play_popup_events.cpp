// How the boost rush and the present carnival show on the popup. Either may begin or end while it is open.
#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/screen/popups/start/stage_play_popup.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

// Longer streaks share this rank: seven wins give "rank5", as five do.
constexpr int kTopRank = 5;
constexpr float kChanceDelay = 0.3f;
// Of the banner's clip: when it has landed.
constexpr float kChanceSoundTime = 20.0f / 30;

// A null schedule counts as not running, so callers pass the manager's pointers without checking
// them first.
bool IsRunning(const ScheduleManager::SchedulePtr& schedule) {
  return schedule && ScheduleManager::IsValid(*schedule, DateTimeUtil::NowSeconds());
}

}  // namespace

// Refreshes the two fields that SetWindowAnime reads, so it has to run before it. The save is
// looked up only while the rush applies to an uncleared stage, and a missing save counts as no
// wins.
void StagePlayPopup::CheckBoostRush() {
  const ScheduleManager& schedules = ScheduleManager::Instance();
  mBoostRushEnable = IsRunning(schedules.mCurrentSchedule_BoostRush) && !IsCleared();
  const auto save = mBoostRushEnable ? schedules.mCurrentSave_BoostRush() : nullptr;
  mBoostRushWinCount = save ? save->mWinCount : 0;
}

void StagePlayPopup::SetWindowAnime() {
  mWindowAnime->SetTrigger(mBoostRushEnable ? fmt::format("rank{}", std::clamp(mBoostRushWinCount, 0, kTopRank))
                                            : "normal");
}

// Either event begins and ends by the clock, or by the game's own work: each is looked at after each frame that runs
// and as each second turns, and keeps no frame busy.
Task<> StagePlayPopup::StartBoostRushUpdateCoroutine() {
  for (;;) {
    // CheckBoostRush overwrites the flag, so the old value is kept to tell a change from a repeat.
    // The trigger is set only when the flag flips.
    const bool wasEnabled = mBoostRushEnable;
    CheckBoostRush();
    if (mBoostRushEnable != wasEnabled) SetWindowAnime();
    co_await WaitUntilTimeless(
        [this] {
          // This must stay the same test as in CheckBoostRush. If the two disagreed, the condition
          // would hold again straight after each pass and the wait would keep ending early.
          return (IsRunning(ScheduleManager::Instance().mCurrentSchedule_BoostRush) && !IsCleared()) !=
                 mBoostRushEnable;
        },
        DateTimeUtil::SecondsToNextSecond());
  }
}

bool StagePlayPopup::CanTakeCarnivalPoint() const {
  const ScheduleManager& schedules = ScheduleManager::Instance();
  const auto& carnival = GameMain::Statics().mPresentCarnivalData;
  if (!carnival || !mStage || !IsRunning(schedules.mCurrentSchedule_PresentCarnival)) return false;
  const auto save = schedules.mCurrentSave_PresentCarnival();
  // Without a save nothing has been earned yet, so neither the totals nor the stage flags can rule
  // the stage out.
  if (!save) return true;
  // Both totals must be reached before the carnival is over for the player. With needs of 100
  // friend points and 50 points, 100 and 49 still leave something to win.
  if (save->mLastFriendPoint >= carnival->BigRewardNeedPoint && save->mLastPoint >= carnival->RewardNeedPointMax())
    return false;
  // The special mode skips the per-stage flag. Otherwise the flag is looked up by city, order
  // within it and time of day, so day and night are asked about separately.
  return GameMain::Instance().PuzzleJorvelMode() ||
         !save->GetGotStageFlag(StageIDHelper::ExtractionCityIDFromStageID(mStage->stageid), mStage->orderid,
                                mTimeZone);
}

Task<> StagePlayPopup::StartPresentCarnivalUpdateCoroutine() {
  for (;;) {
    mPresentCarnivalEnable = CanTakeCarnivalPoint();
    if (!mPresentCarnivalEnable) {
      SafeSetActive(mPCPointBalloon, false);
    } else if (!mPCPointBalloon->sceneObject().activeSelf()) {
      // Runs only while the balloon is inactive, so a balloon already on show does not bounce
      // again each second.
      co_await ShowCarnivalBalloon(GameMain::Statics().mPresentCarnivalData);
    }
    co_await WaitUntilTimeless(
        [this] {
          // The second half ends the wait when the balloon is wanted but inactive, so that the
          // next pass shows it again.
          return CanTakeCarnivalPoint() != mPresentCarnivalEnable ||
                 (mPresentCarnivalEnable && !mPCPointBalloon->sceneObject().activeSelf());
        },
        DateTimeUtil::SecondsToNextSecond());
  }
}

// The data is taken by value, so this shared pointer keeps it alive while the atlas loads.
Task<> StagePlayPopup::ShowCarnivalBalloon(std::shared_ptr<PresentCarnivalData> carnival) {
  const bool special = GameMain::Instance().PuzzleJorvelMode();
  const int number = StageNumber();
  if (const auto atlas = co_await ResManager::Instance().Load<SpriteAtlas>(carnival->AtlasAdress)) {
    mPCPointIcon->SetSprite(atlas->GetSprite(carnival->GetPointSpriteName(number, mTimeZone, special)));
    mPCPointBalloon->SetSprite(atlas->GetSprite(carnival->GetPointBalloonSpriteName(number, mTimeZone, special)));
  }
  Transform& balloon = mPCPointBalloon->transform();
  // Done even when the atlas did not load. An inactive balloon would satisfy the update loop's
  // wait condition at once and start another load.
  SafeSetActive(mPCPointBalloon, true);
  // An earlier tween would go on writing the scale, so it is stopped before the balloon is set to
  // 2 and bounced down to 1.
  Tweens::Of(balloon).Kill();
  balloon.SetLocalScale(2);
  balloon.TweenScale(1, 0.4f).Ease(Ease::OutBounce);

  const auto& areas = mTimeZone == TimeZone::Day ? carnival->BonusDayAreaDisplayID : carnival->BonusNightAreaDisplayID;
  if (special ? carnival->IsJorvelModeChance(number) : carnival->IsChance(number, areas))
    StartRoutine(setupChanceStage());

  const auto save = ScheduleManager::Instance().mCurrentSave_PresentCarnival();
  // In the special mode the mark depends on a play count of zero. Otherwise it shows when there is
  // no save, or when this stage has not been played at this time of day.
  mPCPointNew->SetEnabled(special ? Data::UserData::Instance().mJorvelModeSaves->mStatsPlayCnt_R == 0
                                  : !save || !save->IsPlayedStage(mStage->stageid, mTimeZone));
  mPCPointNew->SetText(fmt::format("x{}", carnival->FirstBonusAddRate));
}

Task<> StagePlayPopup::setupChanceStage() {
  co_await WaitSeconds(kChanceDelay);
  // The root is switched on before its animator state is polled. The sound then waits for a
  // normalized time of 20 / 30, about 0.67, checked once a frame.
  SafeSetActive(mPCChanceRoot, true);
  while (mPCChanceRoot->GetCurrentStateInfo().normalizedTime < kChanceSoundTime) co_await NextFrame();
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_112, {.port = Define::Jorvel::Port::SE3});
}

}  // namespace jorvel
