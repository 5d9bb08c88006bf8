/*
 * Answers what the timed events and the special mode mean for the current stage, by joining
 * GameMain's stage flags with the current schedules and the player's saves. It stores nothing: the
 * clock is read on each check of a schedule, so an answer can change between two calls.
 */
#include "game/puzzle/flow/stage_events.h"

#include "game/actionlog/records/puzzle_records.h"
#include "game/core/time/date_time_util.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/user_data.h"

namespace jorvel::StageEvents {
namespace {

// A missing schedule counts as not running.
bool IsRunning(const ScheduleManager::SchedulePtr& schedule) {
  return schedule && ScheduleManager::IsValid(*schedule, DateTimeUtil::NowSeconds());
}

}  // namespace

std::shared_ptr<Data::User::BoostRushSave> RunningBoostRush() {
  if (!GameMain::Instance().mPuzzleBoostRushValidStage) return nullptr;
  const ScheduleManager& schedules = ScheduleManager::Instance();
  return IsRunning(schedules.mCurrentSchedule_BoostRush) ? schedules.mCurrentSave_BoostRush() : nullptr;
}

std::optional<Carnival> RunningCarnival() {
  const auto& data = GameMain::Statics().mPresentCarnivalData;
  if (!GameMain::Instance().mPuzzlePresentCarnivalValidStage || !data) return std::nullopt;
  const ScheduleManager& schedules = ScheduleManager::Instance();
  if (!IsRunning(schedules.mCurrentSchedule_PresentCarnival)) return std::nullopt;
  const auto save = schedules.mCurrentSave_PresentCarnival();
  if (!save) return std::nullopt;
  // The schedule is dereferenced here on the strength of IsRunning above, which has ruled out
  // null.
  return Carnival{schedules.mCurrentSchedule_PresentCarnival->ScheduleID, data, save};
}

ActionLog::RankingGroup Standing() {
  const Data::User::JorvelModeSaves& mode = *Data::UserData::Instance().mJorvelModeSaves;
  if (!mode.mRankingStarted) return {};
  // Stars count from where the ranking began: a total of 120 with a start of 100 gives 20.
  return {.rank = mode.mRankingMyRank,
          .rank_stars = mode.mTotalGetStarCount - mode.mRankingStartPoint,
          .ranking_id = mode.mJorvelModeRankingVersion,
          .rank_total_play = mode.mRankingPlayNum,
          .rank_total_join = mode.mRankingCount};
}

int StageNumber() {
  // The stage being played is the one after those cleared: 11 clears give 12.
  if (GameMain::Instance().PuzzleJorvelMode()) return Data::UserData::Instance().mJorvelModeSaves->mClearCount + 1;
  const auto& stage = GameMain::Statics().mStage;
  return stage ? stage->displayid : 0;
}

// Looks at the carnival's data alone, not at its schedule or the stage's flag, so true does not
// mean that the carnival is running.
bool IsChanceStage() {
  const GameMain::StaticData& current = GameMain::Statics();
  if (!current.mPresentCarnivalData) return false;
  const PresentCarnivalData& carnival = *current.mPresentCarnivalData;
  if (GameMain::Instance().PuzzleJorvelMode()) return carnival.IsJorvelModeChance(StageNumber());
  // Any time zone other than Day takes the night area.
  const bool byDay = current.mPuzzleTimeZone == Define::City::TimeZone::Day;
  return carnival.IsChance(StageNumber(), byDay ? carnival.BonusDayAreaDisplayID : carnival.BonusNightAreaDisplayID);
}

}  // namespace jorvel::StageEvents
