// The save's counts over the stage results, and the repairs that a load makes from them.
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"

namespace jorvel::Data {
namespace {

using Define::City::TimeZone;
using User::PuzzleStageSave;
using User::StageSaves;

// Adds a measure over the city's saved stages, for one time zone or, when `only` is empty, for
// both. A stage with 3 stars by day and 2 by night adds 5, or 3 when only day is asked for.
// `IsClear` adds 1 for each cleared puzzle, so the same loop counts clears.
template <class Measure>
int SumOverCity(const StageSaves& stages, int cityId, std::optional<TimeZone> only, Measure measure) {
  int sum = 0;
  for (const auto& stage : stages.GetExistCityStageSaves(cityId)) {
    for (const TimeZone zone : {TimeZone::Day, TimeZone::Night}) {
      if (!only || only == zone) sum += std::invoke(measure, *stage->mPuzzleStages[IndexOf(zone)]);
    }
  }
  return sum;
}

}  // namespace

int UserData::GetTotalCityStar(int cityId, std::optional<TimeZone> timeZone) const {
  return SumOverCity(*mStages, cityId, timeZone, &PuzzleStageSave::Star);
}

int UserData::GetTotalCityClearNum(int cityId, std::optional<TimeZone> timeZone) const {
  return SumOverCity(*mStages, cityId, timeZone, &PuzzleStageSave::IsClear);
}

// Goes by the cities that have a save, so stages of a city missing from `cities` aren't counted.
UserData::ClearCounts UserData::GetTotalClearNum_TimeZones(const User::CitySaves& cities, const StageSaves& stages) {
  ClearCounts counts;
  for (const int cityId : cities.GetExistCitySaveIDs()) {
    counts.day += SumOverCity(stages, cityId, TimeZone::Day, &PuzzleStageSave::IsClear);
    counts.night += SumOverCity(stages, cityId, TimeZone::Night, &PuzzleStageSave::IsClear);
  }
  return counts;
}

// Runs once for each request, since reading the request also clears it. With 100 stars won and 2
// trunks opened, 60 are owed; a player holding 50 lacks 10 and is set to 60. One who holds more
// than is owed, or lacks over 240, keeps the present count.
void UserData::BeforeV1010_StarBugFix() {
  constexpr int64_t kStarsPerTrunk = 20;
  constexpr int64_t kMostStarsLost = 240;
  if (!std::exchange(StageSaves::StageStarCheckRequest(), false)) return;

  const int64_t owed = mStages->GetTotalStarNum() - kStarsPerTrunk * mActionLogSaves->mOpenStarTrunkInNomalModeNum;
  const int64_t lost = owed - mItem->Star();
  if (0 <= lost && lost <= kMostStarsLost) mItem->SetStar(static_cast<int>(owed));
}

// Turns on a flag whose stage is already cleared by day. It never turns one off, so running it
// again changes nothing.
void UserData::FlagMissMatchRecovery() {
  using Define::OtherFlag::Id;
  constexpr std::pair<Id, int> kOpenedByStage[] = {
      {Id::OpenNightMode, 1002060},
      {Id::OpenEvent, 1001045},
      {Id::OpenEvent_BoostRush, 1001030},
  };
  BitFlag& flags = mPlayer->OtherFlag;
  for (const auto& [flag, stageId] : kOpenedByStage) {
    if (!flags.IsOn(flag) && mStages->GetPuzzleStageSave(stageId, TimeZone::Day)->IsClear()) flags.On(flag);
  }
}

}  // namespace jorvel::Data
