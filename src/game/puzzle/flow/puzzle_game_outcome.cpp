// Judging a play, and keeping its books: at its start, at a win and at a loss.
#include <numeric>

#include "engine/base/far_marks.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/apps_flyer_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/events/present_carnival_data.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/net/api_request.h"
#include "game/puzzle/flow/stage_events.h"
#include "game/puzzle/flow/win_booking.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/commerce/act_record.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/orvo_engine_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/orvo_engine_manager.h"
#include "platform/game_services/achievements.h"

namespace jorvel {

using Define::City::TimeZone;
using Define::Puzzle::RESULT;

namespace {

// A chain earns praise from that many pieces on, of which that many counted for a goal.
constexpr int COMPLIMENT_PONUM_THR = 20;
constexpr int COMPLIMENT_CLEAR_PONUM_THR = 2;

bool InSpecialMode() { return GameMain::Instance().PuzzleJorvelMode(); }

int CountMetGoals(const PuzzleGame& game) {
  return std::ranges::count_if(game.StageRules().mClearConditions,
                               [&](const auto& goal) { return game.Counters().Remaining(goal.ConditionKind) == 0; });
}

std::string ActText(const PuzzleGame& game) {
  const PlayCounters& counters = game.Counters();
  return ActionLogManager::CreateParamterPuzzleAct({.mCrushNums = counters.mCrushNums,
                                                    .mMakeSPNums_forLog = counters.mMakeSPNums_forLog,
                                                    .mCrushNums_forLog = counters.mCrushNums_forLog,
                                                    .mMakeSPFormNums_forLog = counters.mMakeSPFormNums_forLog,
                                                    .mCrushFormNums_forLog = counters.mCrushFormNums_forLog,
                                                    .mTotalSPMixCrushNum = counters.mTotalSPMixCrushNum,
                                                    .mMakeBonusMissileNum_forLog = counters.mMakeBonusMissileNum_forLog,
                                                    .mShuffleCount_Organic = game.mShuffleCount_Organic});
}

void LogSpecialModeFinish(const PuzzleGame& game, ActionLog::PuzzleOutcome outcome, int stageNumber) {
  outcome.max_stars = outcome.stars;
  outcome.total_play_cnt = TheSave().mPlayer->mTotalPlayNum;
  outcome.stats_play_cnt = TheSave().mJorvelModeSaves->mStatsPlayCnt_R;
  outcome.stats_lose_cnt = TheSave().mJorvelModeSaves->mLosePlayCnt_R;
  ActionLogManager::Send_puzzle_finishes_r({.stage = {.stage_id = std::to_string(GameMain::Statics().mStage->stageid)},
                                            .stage_num = stageNumber,
                                            .outcome = outcome,
                                            .ranking = StageEvents::Standing(),
                                            .act = ActText(game)},
                                           true);
}

void LogStageFinish(const PuzzleGame& game, ActionLog::PuzzleOutcome outcome) {
  const int stageId = GameMain::Statics().mStage->stageid;
  const TimeZone timeZone = GameMain::Statics().mPuzzleTimeZone;
  const auto best = TheSave().mStages->GetPuzzleStageSave(stageId, timeZone);
  outcome.max_stars = best->Star();
  outcome.total_play_cnt = best->PlayNum();
  outcome.stats_play_cnt = TheSave().mPlayer->mStatsPlayCnt;
  outcome.stats_lose_cnt = TheSave().mPlayer->mLosePlayCnt;
  ActionLogManager::Send_puzzle_finishes(
      {.stage = {.stage_type = static_cast<int>(timeZone), .stage_id = std::to_string(stageId)},
       .outcome = outcome,
       .act = ActText(game)},
      true);
}

// The history from which the shop chooses its offers. `win` is null for a loss.
void WriteActRecord(const WinParamter* win) {
  Data::User::ActRecord& record = *TheSave().mActRecord;
  const GameMain::StaticData& current = GameMain::Statics();
  record.AddStagePlayLog(current.mStage->stageid, static_cast<int>(current.mPuzzleTimeZone), win != nullptr,
                         win ? win->star : 0);
  record.AddProgressLog(true, win && win->firstclear, win ? std::max(win->star - win->before_star, 0) : 0);
  for (const auto& [item, count] : PuzzleGame::puzzleLog().useItems) {
    record.AddItemConsumeLog(static_cast<int>(item), static_cast<int16_t>(count));
  }
}

void WriteLog_GameEnd_Win(const WinParamter& win) { WriteActRecord(&win); }
void WriteLog_GameEnd_Lose() { WriteActRecord(nullptr); }

void LogCarnivalPoints(const PuzzleGame& game, const StageEvents::Carnival& carnival, bool pointUp) {
  const PresentCarnivalData& data = *carnival.data;
  const bool firstBonus = GameMain::Instance().mPuzzlePresentCarnivalFirstBonus;
  const auto plain = static_cast<float>(game.mEventPoint);
  const float withFirstBonus = firstBonus ? data.FirstBonusAddRate * plain : plain;
  ActionLogManager::Send_point_gets_carnival(
      {.points_get = game.EventPointsOfWin(),
       .points_get_box = game.mEventPoint,
       .points_get_1st = static_cast<int64_t>(withFirstBonus - plain),
       .points_get_up = pointUp ? static_cast<int64_t>(withFirstBonus * data.PointUpBonusAddRate - withFirstBonus) : 0,
       .points_before = game.mWinParameter.before_eventpoint,
       .points_after = carnival.save->mPoint,
       ._friend_id = std::string(),
       .pc_ev_id = carnival.save->mID,
       .bonus_chance = game.isChanceStage ? data.BonusAddRate : 0,
       .bonus_1st = firstBonus ? data.FirstBonusAddRate : 0,
       .point_up = pointUp ? data.PointUpBonusAddRate : 0},
      false);
}

// True when an unread story follows the stage, which the city must then play.
bool ReserveFollowingStory() {
  const GameMain::StaticData& current = GameMain::Statics();
  if (current.StageEditorTestPlay || InSpecialMode()) return false;
  const Data::User::StoryPosition after{TheSave().mPlayer->mCurrentCityID, current.mStage->orderid,
                                        current.mPuzzleTimeZone, Define::Jorvel::Direction2::Next};
  if (TheSave().mStoryDemos->IsAlreadyRead(after)) return false;
  TheSave().mStoryDemos->ReserveStory(after);
  return true;
}

// The server keeps the most that it is told for a stage, so that each booking sends the win's points so far.
void PostCarnivalPoints(const std::string& scheduleId, const WinParamter& win, int points) {
  using Request = Jorvel_App_API::PostPresentCarnivalPointsRequest;
  if (GameMain::Instance().OfflineMode) return;
  const Request request = InSpecialMode() ? Request{points, Request::kSpecialMode, win.stagenumber}
                                          : Request{points, static_cast<int>(win.timezone), win.stageid};
  Jorvel_App_API::ApiRequest::PostEventsPresentCarnivalPoints(scheduleId, request, {}, {}, true, false);
}

}  // namespace

void PuzzleGame::CheckCompliment() {
  if (IsSkipping()) return;
  if (mComplimentClearPONumCounter >= COMPLIMENT_CLEAR_PONUM_THR && mComplimentPONumCounter >= COMPLIMENT_PONUM_THR &&
      mComplimentSPMIXKind >= PO_SPMIXKIND::BOMBxSTRIPE) {
    const bool best = mComplimentSPMIXKind == PO_SPMIXKIND::MIRRORBALLxMIRRORBALL;
    mComplimentRequest = best ? COMPLIMENT::FANTASTIC : COMPLIMENT::AWESOME;
  }
  if (mComplimentEffecting || !IsSettled()) return;
  if (mComplimentRequest == COMPLIMENT::NONE) return ClearComplimentPar();

  mComplimentEffecting = true;
  mPresenter->PlayComplimentEffect(mComplimentRequest, Bind(this, [this] {
                                     mComplimentEffecting = false;
                                     ClearComplimentPar();
                                   }));
}

void PuzzleGame::ClearComplimentPar() {
  mComplimentPONumCounter = mComplimentClearPONumCounter = 0;
  mComplimentSPMIXKind = PO_SPMIXKIND::NONE;
  mComplimentRequest = COMPLIMENT::NONE;
}

bool PuzzleGame::CheckWin() const {
  return mScore >= mStageRules->mScoreThrStar1 && CountMetGoals(*this) == std::ssize(mStageRules->mClearConditions);
}

void PuzzleGame::CheckScoreShort() {
  if (mScoreShortNoticed || mScore >= mStageRules->mScoreThrStar1) return;
  if (CountMetGoals(*this) != std::ssize(mStageRules->mClearConditions)) return;
  mScoreShortNoticed = true;
  mPresenter->NoticeScoreShort();
}

int PuzzleGame::CalStarNum(int score) const {
  if (score >= mStageRules->mScoreThrStar3) return 3;
  if (score >= mStageRules->mScoreThrStar2) return 2;
  return score >= mStageRules->mScoreThrStar1 ? 1 : 0;
}

PuzzleGame::ConditionProgress PuzzleGame::GetConditionProgressNum() const {
  ConditionProgress progress;
  for (const auto& goal : mStageRules->mClearConditions) {
    progress.atStart += mCounters.mPOConditionKindNeedNumsAtStart[goal.ConditionKind];
    progress.remaining += mCounters.Remaining(goal.ConditionKind);
  }
  return progress;
}

float PuzzleGame::GetConditionProgress() const {
  const auto [atStart, remaining] = GetConditionProgressNum();
  return atStart == 0 ? 100 : static_cast<float>(atStart - remaining) * 100 / static_cast<float>(atStart);
}

// The assist's favoured colour depends on which goals are met.
void PuzzleGame::CheckOrvoEngineNo1() {
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  if (!assist.mNo1Enable || !assist.mNo1Executing) return;
  const int met = CountMetGoals(*this);
  if (std::exchange(assist.mNo1CheckClearKindNum, met) != met) InitSPSpawnPORatio();
}

void PuzzleGame::PlayProcess() {
  mHooks.OnMissionChangePlay.Emit();
  Data::User::Player& player = *TheSave().mPlayer;
  TheSave().mStages->SetPuzzleStagePlay(player.mCurrentStageID, player.mCurrentTimeZone);
  if (!InSpecialMode()) {
    if (GameMain::Statics().mPuzzleTimeZone == TimeZone::Night) player.mLastPlayNightStageID = player.mCurrentStageID;
    player.mLastPlayCityID = player.mCurrentCityID;
    player.mLastPlayTimeZone = player.mCurrentTimeZone;
  }
  // Counted on the disk at once, as the heart that the play took is: the player may quit in the middle.
  UserDataManager::Instance().Save();
}

// What the board has decided is on the disk before the bonus begins: a close or a crash in it keeps the clear, its
// stars at the score so far, what a first clear grants, the missions that the clear counts for, the carnival's points
// with the first play's bonus, and the story that follows. `WinProcess` raises it and grants nothing of it again.
void PuzzleGame::BookClinchedWin() {
  GameMain::GPGSUnlockAchievement(Achievement::kStageWon);
  TheSave().mOrvoEngineSaves->mNo1ConsecutiveLoseCount = 0;
  // Before the special mode's clear count moves on to the next stage.
  isChanceStage = GameMain::Instance().mPuzzlePresentCarnivalValidStage && StageEvents::IsChanceStage();
  mHooks.OnClear.Emit(mScore, mRemineMoveClinchedWin);
  if (isChanceStage) mHooks.OnChanceClear.Emit(mScore, mRemineMoveClinchedWin);

  mWinParameter = {.score = mScore, .star = CalStarNum(mScore)};
  if (InSpecialMode()) {
    BookSpecialModeWin(mWinParameter, mHooks, mJorvelNextStageID);
  } else {
    BookStageWin(mWinParameter, mHooks);
  }
  BookEventPoints();
  mStoryFollowsWin = ReserveFollowingStory();
  UserDataManager::Instance().Save();
}

void PuzzleGame::WinProcess() {
  if (mScore > mWinParameter.score) mHooks.OnClearScoreRaised.Emit(mWinParameter.score, mScore);
  // The bonus may have opened more boxes.
  BookEventPoints();
  mEventPointsOwed = true;
  if (InSpecialMode()) {
    RaiseSpecialModeWin(mWinParameter, mScore, CalStarNum(mScore));
    LogSpecialModeFinish(*this, Outcome(RESULT::WIN), mWinParameter.stagenumber);
    TheSave().mJorvelModeSaves->mStatsPlayCnt_R = 0;
    AppsFlyerManager::SendEvent_LEVEL_ACHIEVED_R(mWinParameter.stagenumber, mScore);
  } else {
    RaiseStageWin(mWinParameter, mScore, CalStarNum(mScore));
    ++TheSave().mPlayer->mStatsPlayCnt;
    LogStageFinish(*this, Outcome(RESULT::WIN));
    AppsFlyerManager::SendEvent_LEVEL_ACHIEVED(static_cast<int>(mWinParameter.timezone), 0,
                                               std::to_string(mWinParameter.stageid), mScore);
  }
  WriteLog_GameEnd_Win(mWinParameter);
  UserDataManager::Instance().Save();
  // Friends see the new stage and stars on the player's card at once, not at the next timed backup.
  if (!GameMain::Instance().OfflineMode) UserDataManager::Instance().UploadSave({}, {}, true, false, false);
}

// The win popup shows the boxes' points and works out the first play's bonus as this does; only a boost that the
// player buys there adds to them.
void PuzzleGame::BookEventPoints() {
  const auto carnival = StageEvents::RunningCarnival();
  if (!carnival || mEventPoint < 1) return;
  const PresentCarnivalData& data = *carnival->data;
  if (mEventPointsBooked == 0) mWinParameter.before_eventpoint = carnival->save->mPoint;
  const int before = mWinParameter.before_eventpoint;
  mWinParameter.eventpoint = std::min(before + mEventPoint, data.GetPCMaxValue());
  if (!mIsBoughtBonus && GameMain::Instance().mPuzzlePresentCarnivalFirstBonus) {
    mEventPointBonus = PresentCarnivalData::BonusPoints(mWinParameter.eventpoint - before, data.FirstBonusAddRate);
  }

  const int owed = EventPointsOfWin() - mEventPointsBooked;
  if (owed < 1) return;
  carnival->save->AddPoint(owed, data.GetPCMaxValue());
  carnival->save->AddFriendPoint(owed, data.BigRewardNeedPoint);
  if (!InSpecialMode()) {
    carnival->save->SetGotStageFlag(StageIDHelper::ExtractionCityIDFromStageID(mWinParameter.stageid),
                                    GameMain::Statics().mStage->orderid, mWinParameter.timezone, true);
  }
  mEventPointsBooked += owed;
  PostCarnivalPoints(carnival->scheduleId, mWinParameter, EventPointsOfWin());
}

void PuzzleGame::WinPostProcess() {
  if (!std::exchange(mEventPointsOwed, false)) return;
  const auto carnival = StageEvents::RunningCarnival();
  if (!carnival || mEventPoint < 1) return;
  BookEventPoints();
  LogCarnivalPoints(*this, *carnival, mIsBoughtBonus);
}

void PuzzleGame::LoseProcess(RESULT result) {
  const OrvoEngineManager& assist = OrvoEngineManager::Instance();
  Data::User::OrvoEngineSaves& memory = *TheSave().mOrvoEngineSaves;
  const DateTime now = DateTimeUtil::Now();
  // The assist that a clock once far ahead dated acted just now; the save below keeps it so.
  TakeBackFarMark(memory.mNo1LastExecuteTime, now, "The assist's last help");
  const int64_t sinceAssist = DateTimeUtil::BetweenSeconds(memory.mNo1LastExecuteTime, now);
  if (assist.mNo1Enable && static_cast<double>(sinceAssist) >= assist.mNo1Interval) ++memory.mNo1ConsecutiveLoseCount;

  if (InSpecialMode()) {
    ++TheSave().mJorvelModeSaves->mLosePlayCnt_R;
    LogSpecialModeFinish(*this, Outcome(result), StageEvents::StageNumber());
  } else {
    ++TheSave().mPlayer->mStatsPlayCnt;
    ++TheSave().mPlayer->mLosePlayCnt;
    LogStageFinish(*this, Outcome(result));
  }
  WriteLog_GameEnd_Lose();
  // The player may quit at the offer that follows: the counts of losses, the assist's among them, and the ended streak
  // are on the disk by then.
  UserDataManager::Instance().Save();
}

// What the records of both modes have in common.
ActionLog::PuzzleOutcome PuzzleGame::Outcome(RESULT result) const {
  const bool won = result == RESULT::WIN;
  PuzzleLog& log = puzzleLog();
  log.infinyty_heart = TheSave().mItem->GetInfinityLifeRemineSec();
  return {.result = static_cast<int>(result),
          .use_booster = ActionLogManager::CreateParamterPuzzleUseItems(log),
          .bonus_skip = log.bonus_skip,
          .count_next = mCountNext,
          .score = mScore,
          .stars = won ? mWinParameter.star : 0,
          .moves = won ? mRemineMoveClinchedWin : mMoveNum,
          .play_time = static_cast<int64_t>(mPlayTimeStopwatch.Seconds()),
          .drops_num = std::reduce(mCounters.mSpawnNums.begin(), mCounters.mSpawnNums.end()),
          .continue_cnt = mContinueNum,
          .stamina = TheSave().mItem->LifeCount(),
          .seed = PuzzleUtil::GetRandomSeed(),
          .buff = ActionLogManager::CreateParamterPuzzleBuffs(log)};
}

}  // namespace jorvel
