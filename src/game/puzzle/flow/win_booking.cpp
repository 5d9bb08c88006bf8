/*
 * Turns a won stage into changes to TheSave(), in two passes that share one WinParamter. The
 * booking pass fills in the stage from GameMain's statics and grants what the clear earns; the
 * raising pass then adds only what is still lacking, so it must come second and be given the same
 * result. An ordinary stage is measured against its saved best, the special mode against the stars
 * already in the result. Items, stars and boxes are each added first to the save and then logged
 * with the counts before and after.
 */
#include "game/puzzle/flow/win_booking.h"

#include "game/actionlog/action_log_manager.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/net/api_request.h"
#include "game/puzzle/flow/stage_events.h"
#include "game/puzzle/rules/mission_hooks.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "platform/game_services/achievements.h"

namespace jorvel {

using Define::City::TimeZone;

namespace {

// The values go into the log as the type, 1 and 2, so renumbering them would change what the
// records say.
enum class StarType { Normal = 1, SpecialMode };
constexpr int kStarsFromStage = 21;

// The stages whose first clear opens something.
constexpr int kPhotoSequenceStageId = 1001006;
constexpr int kFriendSequenceStageId = 1001015;
constexpr int kBoostRushStageId = 1001030;
constexpr int kEventsStageId = 1001045;
// Unlike the ids around it, this one is a lower bound and not an exact match: 1002030 and 1002060
// both reach it, 1001045 does not.
constexpr int kFullDownloadStageId = 1002030;
constexpr int kNightModeStageId = 1002060;

// The two lists run in parallel: the count at an index belongs to the item at the same index, so
// they must grow together.
void GrantReward(WinParamter& result, Define::Item::AnyId item, int count) {
  GrantStageItem(item, count, ActionLog::GainSource::StageReward);
  result.reward_itemids.push_back(item);
  result.reward_values.push_back(count);
}

// `stars` is an amount to add, not a new total: with 40 held and 2 given, the save gets 42 and the
// log says 40 and 42. Either type counts towards the daily star mission.
void GrantStars(StarType type, int stars) {
  Data::User::Item& items = *TheSave().mItem;
  const int before = type == StarType::Normal ? items.Star() : items.JorvelStar();
  type == StarType::Normal ? items.SetStar(before + stars) : items.SetJorvelStar(before + stars);
  MissionManager::Instance().AddDailyStar(stars);
  ActionLogManager::Send_star_gets({.type = static_cast<int>(type),
                                    .item_num = stars,
                                    .num_before = before,
                                    .num_after = before + stars,
                                    .source = kStarsFromStage,
                                    .source_id1 = ActionLog::Current::StageIDText()},
                                   false);
}

// The running count lives in GameMain and is copied to the event's save after it is raised, so
// both hold the same number. With no event running, neither changes.
void CountBoostRushWin() {
  if (const auto streak = StageEvents::RunningBoostRush()) {
    streak->mWinCount = ++GameMain::Instance().mPuzzleBoostRushWinCount;
  }
}

void GrantStageRewards(WinParamter& result) {
  const GameMain::StaticData& current = GameMain::Statics();
  for (const RewardData& reward : current.mPuzzleStage->rewarddatas) {
    if (reward.itemid < 1) continue;
    // What comes back may differ from the item that the master data names first, so from here on
    // `item` is what is granted and tested, not reward.itemid.
    const auto [item, count] =
        ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue);
    GrantReward(result, item, count);
    if (!ItemHelper::IsPartner(item)) continue;
    // The city shows this one partner when it is next entered.
    CitySceneController::SetEffectiveRewardItemID(current.mStage->orderid, item);
    result.gotomap = true;
  }
}

void AdvanceLatestClear(const WinParamter& result) {
  Data::User::Player& player = *TheSave().mPlayer;
  // A reference, so that the assignment below writes into the save itself. Day and night each have
  // their own mark.
  int32_t& latest = result.timezone == TimeZone::Day ? player.mLatestClearStageID : player.mLatestNightClearStageID;
  // The mark only moves forward, by display number: at 20, a first clear of 15 leaves it and one
  // of 21 replaces it. Zero means no clear yet and is tested first, so that it is never looked up
  // as a stage.
  if (latest == 0 || StageIDHelper::StageIDToDisplayID(latest) < result.stagenumber) latest = result.stageid;
}

void OpenFeatures(int stageId) {
  using enum Define::OtherFlag::Id;
  Data::User::Player& player = *TheSave().mPlayer;
  switch (stageId) {
    case kPhotoSequenceStageId: player.RenounceFlag.On(Define::RenounceFlag::Id::Stage_6_Cleared); break;
    case kFriendSequenceStageId: player.RenounceFlag.On(Define::RenounceFlag::Id::Stage_15_Cleared); break;
    case kBoostRushStageId: player.OtherFlag.On(OpenEvent_BoostRush); break;
    case kEventsStageId: player.OtherFlag.On(OpenPhotoMode, OpenReviewPopup, OpenEvent); break;
    case kNightModeStageId: player.OtherFlag.On(OpenNightMode); break;
    default: break;
  }
  // The flag makes this happen once. Because any later stage passes the test as well, a player
  // whose flag is still off gets it at the next first clear beyond the bound.
  if (stageId < kFullDownloadStageId || player.OtherFlag.IsOn(VerifyDownloadResource)) return;
  player.OtherFlag.On(VerifyDownloadResource);
  player.DLResMode = Define::Jorvel::DownloadResourceMode::Full;
  TheSave().mCitys->CanVeiryResourceInInit = true;
}

// The first stage is won before its city's map has ever loaded, and the win backs the save up. So that a restore from
// that backup counts the stage as cleared and goes on in the city, the save holds the city, and the mark that the first
// stage was played, from the win on rather than from the map's first load and the stage's end.
void HoldWhereTheWinLeads(int stageId) {
  // The returned data is not used; the call is made so that the save has an entry for the city.
  TheSave().mCitys->GetCitySaveData(StageIDHelper::ExtractionCityIDFromStageID(stageId));
  TheSave().mPlayer->OtherFlag.On(Define::OtherFlag::Id::PlayedFirstPuzzle);
}

void CompleteCity(int cityId, TimeZone timeZone) {
  if (!Masters().mCityDatas || !Masters().mCityDatas->datas.contains(cityId)) return;
  GameMain::GPGSUnlockAchievement(Achievement::kCityCleared);

  const int box = Masters().mCityDatas->datas.at(cityId).modes[timeZone == TimeZone::Day ? 0 : 1].rootboxid;
  TheSave().mItem->AddLockSouvenirBox(box);
  // Read after the box was added, so the count before is one less: 3 held now are logged as 2 and
  // 3.
  const int held = TheSave().mItem->GetSouvenirBoxCount();
  ActionLogManager::Send_souvenir_gets({.souvenir_id = box, .num_before = held - 1, .num_after = held}, false);
}

// The streak is counted ahead of the check, so it grows even when the stage data is absent and
// nothing else is granted. The search for a next stage comes last because it asks the player's
// save, whose latest clear has just been moved on.
void BookFirstClear(WinParamter& result, const MissionHooks& hooks) {
  result.firstclear = true;
  CountBoostRushWin();
  const GameMain::StaticData& current = GameMain::Statics();
  if (!current.mCurrentCityStageDatas || !current.mPuzzleStage) return;

  hooks.OnMissionChangeFirstClear.Emit();
  GrantStageRewards(result);
  AdvanceLatestClear(result);
  OpenFeatures(result.stageid);
  if (!TheSave().mPlayer->GetNextStageData()) CompleteCity(current.mCurrentCityStageDatas->cityid, result.timezone);
}

// This clear's stars, for the ranking that the special mode runs.
void PostRankingPoints(const WinParamter& result) {
  // Both passes post under the same StageCount, each time with the clear's whole star count and
  // not the difference: clear 13 may be sent with 2 stars and then with 3.
  const Data::User::JorvelModeSaves& mode = *TheSave().mJorvelModeSaves;
  if (!mode.mRankingStarted || GameMain::Instance().OfflineMode) return;
  Jorvel_App_API::ApiRequest::PostJorvelRankingPoints(mode.mJorvelModeRankingVersion, mode.mRankingCount,
                                                      {.Point = result.star, .StageCount = result.stagenumber}, {}, {},
                                                      true, false);
}

}  // namespace

// The count after is read back rather than worked out, so the log shows what the save really
// holds. One timestamp serves both the item and its record.
void GrantStageItem(Define::Item::AnyId item, int count, ActionLog::GainSource source) {
  Data::User::Item& items = *TheSave().mItem;
  const int64_t now = DateTimeUtil::NowSeconds();
  const int before = items.GetItemNum(item);
  items.AddItem(item, count, now);
  ActionLogManager::Send_item_gets({.item_id = item,
                                    .item_num = count,
                                    .num_before = before,
                                    .num_after = items.GetItemNum(item),
                                    .source = source,
                                    .source_id1 = ActionLog::Current::StageIDText(),
                                    .get_id = now},
                                   false);
}

void BookStageWin(WinParamter& result, const MissionHooks& hooks) {
  const GameMain::StaticData& current = GameMain::Statics();
  result.stagenumber = current.mStage->displayid;
  result.stageid = current.mStage->stageid;
  result.timezone = current.mPuzzleTimeZone;

  // Everything that compares with the old best has to happen before SetPuzzleStageClear() below.
  // After it the stage counts as cleared, and the first clear's rewards would be missed.
  const auto best = TheSave().mStages->GetPuzzleStageSave(result.stageid, result.timezone);
  result.before_score = best->Score();
  result.before_star = best->Star();
  if (!best->IsClear()) BookFirstClear(result, hooks);
  // Only the improvement is paid: a best of 1 and a win with 2 gives one star, a best of 3 gives
  // none.
  if (result.star > result.before_star) GrantStars(StarType::Normal, result.star - result.before_star);

  const bool newBest =
      TheSave().mStages->SetPuzzleStageClear(result.stageid, result.timezone, result.score, result.star);
  HoldWhereTheWinLeads(result.stageid);
  // Should the bonus never end, the next win's upload takes this score along.
  if (newBest && !current.StageEditorTestPlay) {
    TheSave().mConnectionSaves->AddNeedScoreSave(result.stageid, result.timezone);
  }
  MissionManager::Instance().UpdateMissionValuesDirect(
      {Define::Mission::KIND::CITY_STAR, Define::Mission::KIND::TOTAL_STAR});
}

void RaiseStageWin(WinParamter& result, int score, int stars) {
  // This best already includes the booking. With 1 star before, 2 booked and 3 at the end, the
  // booking gave one and this gives one more.
  const auto best = TheSave().mStages->GetPuzzleStageSave(result.stageid, result.timezone);
  // Those that the booking granted are held already.
  if (stars > best->Star()) GrantStars(StarType::Normal, stars - best->Star());
  result.score = score;
  result.star = stars;
  TheSave().mStages->SetPuzzleStageClear(result.stageid, result.timezone, score, stars);
  // Compared with the score from before the booking, since the saved best already holds the booked
  // one. With 5000 before, 6000 booked and a bonus that adds nothing, 6000 still has to be
  // uploaded.
  if (score > result.before_score && !GameMain::Statics().StageEditorTestPlay) {
    TheSave().mConnectionSaves->AddNeedScoreSave(result.stageid, result.timezone);
    TheSave().mConnectionSaves->ScoreUpload();
  }
  MissionManager::Instance().UpdateMissionValuesDirect(
      {Define::Mission::KIND::CITY_STAR, Define::Mission::KIND::TOTAL_STAR});
}

void BookSpecialModeWin(WinParamter& result, const MissionHooks& hooks, int nextStageId) {
  Data::User::JorvelModeSaves& mode = *TheSave().mJorvelModeSaves;
  // This clear's own number: with 12 clears so far it is 13. It is fixed before mClearCount is
  // raised below, and later posts use it instead of the count.
  result.stagenumber = mode.mClearCount + 1;
  result.stageid = GameMain::Statics().mStage->stageid;
  result.timezone = TimeZone::Night;
  result.firstclear = true;

  hooks.OnMissionChangeFirstClear.Emit();
  GrantReward(result, Define::Item::Id::FreeCoin, Define::Item::JORVELMODE_REWARD_COIN);
  mode.mTotalGetStarCount += result.star;
  GrantStars(StarType::SpecialMode, result.star);

  // When none could be drawn, the same stage is better than none.
  if (nextStageId != 0) {
    mode.mChallengeStage = nextStageId;
    mode.EnqueLastStages(nextStageId);
  }
  ++mode.mClearCount;
  CountBoostRushWin();
  PostRankingPoints(result);
}

void RaiseSpecialModeWin(WinParamter& result, int score, int stars) {
  // Taken before result.star is overwritten. If the bonus added no star, the score is still
  // updated, but nothing is granted or posted again.
  const int added = stars - result.star;
  result.score = score;
  result.star = stars;
  if (added <= 0) return;
  TheSave().mJorvelModeSaves->mTotalGetStarCount += added;
  GrantStars(StarType::SpecialMode, added);
  // The server keeps the most that it is told for a clear.
  PostRankingPoints(result);
}

}  // namespace jorvel
