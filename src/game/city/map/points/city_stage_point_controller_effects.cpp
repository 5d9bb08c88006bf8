// The two runs that make progress visible on the ring: the unlock after a win, which also records the new progress,
// and the reveal of a new group of day stages in time with a camera sweep.
#include "engine/scene/time.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/core/define/jorvel.h"
#include "game/core/values/ease_util.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {

namespace {

// The tolerance is a millionth of the larger magnitude, with a floor of eight of the smallest
// floats. Against 0 only zero itself or a few such tiny values pass, so a short but real duration
// still counts as a duration.
bool Approximately(float a, float b) {
  return std::abs(a - b) <
         std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
}

void PlayEffectSe(AddressableKeyEnum key) { SoundManager::Instance().Play(key); }

}  // namespace

// Stage indexes wrap round the ring: with 60 points, index 75 gives point 15. An empty ring or a
// negative index gives null, which callers must test for.
Ref<CityStagePoint> CityStagePointController::PointAtStage(int stageIndex) const {
  if (m_Stages.empty() || stageIndex < 0) return nullptr;
  return m_Stages[static_cast<size_t>(stageIndex) % m_Stages.size()];
}

// Real time, in whole milliseconds, whatever the time scale.
Task<> CityStagePointController::WaitMilliseconds(float seconds, CancellationToken token) {
  const double wait = Define::Jorvel::ConvertSecondToMillsecond(seconds) / 1000.0;
  if (wait <= 0) co_return;
  co_await WithCancellation(token, [wait]() -> Task<> {
    // The end time is fixed once, so uneven frames do not add up; the wait ends at the first check
    // at or past it.
    const double end = Time::unscaledTime() + wait;
    co_await WaitUntil([end] { return Time::unscaledTime() >= end; });
  });
}

// The unlock run.

Task<> CityStagePointController::UnlockStep(int k, int start, int end, float interval, std::shared_ptr<int> unlocked,
                                            CancellationToken token) {
  // The delay grows with the distance from the start: from 3 to 7 over 2 seconds the interval is
  // 0.5, so index 5 waits 1 second.
  if (interval > 0 && k > 0) co_await WaitMilliseconds(interval * static_cast<float>(k - start), token);
  const Ref<CityStagePoint> point = PointAtStage(k);
  // The save is not advanced until the steps are done, so this test sees the old progress
  // throughout the run. Stage index k has order id k + 1.
  if (point && !CacheSaveData().IsUnlockStageInCurrentTimeZone(k + 1) && point->EffectType == EffectFrom::Locked) {
    point->PlayAnimeIfNeed();
    PlayEffectSe(AddressableKeyEnum::JV_SE_029);
    *unlocked = std::max(*unlocked, k);
  }
  // Points that had nothing to unlock are updated too, so that the mark leaves the earlier points
  // and ends up on the last one.
  if (point) {
    point->UpdateDotColor(k == end);
    point->SetProgressMark(k == end);
  }
}

Task<> CityStagePointController::PlayStageClearAnimationAsyncIfNeed(int startStageNo, int endStageNo, float duration,
                                                                    bool overflowClear, CancellationToken token) {
  endStageNo = std::max(startStageNo, endStageNo);
  if (endStageNo == 0) co_return;
  // An overflow clear takes one from the count: 4 to 5 gives 0, so nothing waits, and 4 to 4 gives
  // -1, so the run ends here with nothing saved.
  const int count = endStageNo - startStageNo - (overflowClear ? 1 : 0);
  if (count < 0) co_return;
  m_IsPlayingEffect = true;
  const float interval =
      Approximately(duration, 0) || endStageNo == startStageNo || count == 0 ? 0 : duration / static_cast<float>(count);
  Data::User::CitySave& save = CacheSaveData();
  // The steps share this highest unlocked index. It begins at the start stage, which therefore
  // stands if no point plays its unlock.
  const auto unlocked = std::make_shared<int>(startStageNo);

  std::vector<Task<>> steps;
  for (int k = startStageNo; k <= endStageNo; ++k) {
    steps.push_back(UnlockStep(k, startStageNo, endStageNo, interval, unlocked, token));
  }
  for (Task<>& step : steps) co_await std::move(step);

  // The progress moves once, at the end; a cancelled run records nothing.
  Data::UserData& data = Data::UserData::Instance();
  // An index of 6 is recorded as order id 7, and only if the save does not have it yet. The city
  // save is stored and written either way.
  if (!save.IsUnlockStageInCurrentTimeZone(*unlocked + 1)) {
    save.ProgressStageUnlockStatus(data.mPlayer->mCurrentTimeZone, *unlocked + 1);
  }
  data.mCitys->SetCitySave(CityID, m_CacheSaveData);
  data.SaveCityData(false, true);
  m_IsPlayingEffect = false;
}

// The reveal.

Task<> CityStagePointController::RevealStep(int k, int startScroll, int start, int end, float interval, float duration,
                                            Ease ease, CancellationToken token) {
  if (interval > 0 && k > 0) {
    // The share is measured against the scroll distance, not the number of stages: scrolling from
    // 8, with stages 10 to 14, index 12 gets 2 / 6. The reversed ease then turns that share into a
    // delay within the duration. A zero span would divide by zero, so the first stage then gets 0
    // and the others 1.
    const int span = end - startScroll;
    const float share =
        span == 0 ? (k == start ? 0.0f : 1.0f) : static_cast<float>(k - start) / static_cast<float>(span);
    co_await WaitMilliseconds(EaseUtil::Easing(EaseUtil::Reverse(ease), 0, duration, share), token);
  }
  const Ref<CityStagePoint> point = PointAtStage(k);
  if (point && point->EffectType == EffectFrom::Hide) point->PlayAnimeIfNeed();
  PlayEffectSe(AddressableKeyEnum::JV_SE_095);
  if (point) point->UpdateDotColor(k == end);
}

Task<> CityStagePointController::RevealRun(int startScrollNo, int startStageNo, int endStageNo, float duration,
                                           Ease ease, CancellationToken token) {
  endStageNo = std::max(startStageNo, endStageNo);
  if (endStageNo == 0) co_return;
  m_IsPlayingEffect = true;
  // RevealStep only tests whether this is above 0; the delays themselves come from the ease.
  const float interval = Approximately(duration, 0) || endStageNo == startStageNo
                             ? 0
                             : duration / static_cast<float>(endStageNo - startStageNo);
  CacheSaveData();
  std::vector<Task<>> steps;
  for (int k = startStageNo; k <= endStageNo; ++k) {
    steps.push_back(RevealStep(k, startScrollNo, startStageNo, endStageNo, interval, duration, ease, token));
  }
  for (Task<>& step : steps) co_await std::move(step);
  m_IsPlayingEffect = false;
}

void CityStagePointController::PlayStageShowAnimationAsyncIfNeed(int startScrollNo, int startStageNo, int endStageNo,
                                                                 float duration, Ease ease, CancellationToken token) {
  // The arguments are captured by value because the run can outlast this call. IsPlayingEffect
  // tells whether it is still going.
  StartTask([=, this] { return RevealRun(startScrollNo, startStageNo, endStageNo, duration, ease, token); });
}

}  // namespace jorvel
