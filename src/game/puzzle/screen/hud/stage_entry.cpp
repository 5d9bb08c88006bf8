/*
 * Carries the player's answer to the start popup into the save, the running game and the action
 * log. Pay runs the whole sequence and saves at the end, while Decline only logs. The order in Pay
 * matters, since the logged entry reads the heart count and the video flag that the earlier steps
 * have just set. What the coming play needs is left in GameMain: the boosters spent, the streak
 * and the event flags.
 */
#include "game/puzzle/screen/hud/stage_entry.h"

#include "game/actionlog/action_log_manager.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/flow/stage_events.h"
#include "game/puzzle/screen/popups/start/stage_play_popup.h"
#include "game/save/commerce/ad.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/shop_manager.h"

namespace jorvel::StageEntry {
namespace {

using Define::Item::Id;

constexpr int kFirstStageId = 1001001;
constexpr int kSixteenthStageId = 1001016;
constexpr int kFirstPlayStep = 1100;
constexpr int kSixteenthOfferedStep = 1190;
constexpr int kSixteenthDeclinedStep = 1200;
constexpr Id kHeart{3};
constexpr int kPlayerIconBox = 1001;
constexpr ShopManager::ShopId kVideoBonusOffer{1510};
constexpr int kVideoAdvertBonus = 3;
constexpr int kSpecialModeStageType = 2;

int StageId() { return GameMain::Statics().mStage->stageid; }

// Fills in what every use at the start has in common.
void LogUse(ActionLog::ItemUse use) {
  use.item_num = 1;
  use.source = ActionLog::UseSource::StageStart;
  use.source_id1 = std::to_string(TheSave().mPlayer->mCurrentCityID);
  ActionLogManager::Send_item_uses(use, false);
}

}  // namespace

void TakeHeart() {
  TheSave().mItem->SubLifeCount(1);
  // Read after the heart is taken, so the count before is worked out backwards: 4 left is logged
  // as 5 before and 4 after.
  const int left = TheSave().mItem->GetItemNum(kHeart);
  LogUse({.item_id = kHeart, .num_before = left + 1, .num_after = left, .rem_time = -1});
}

void TakeBoosters() {
  Data::User::Item& items = *TheSave().mItem;
  // Bound by reference, because what UseBooster returns is written back into the GameMain entry
  // for the play to read.
  for (auto& [kind, spent] : GameMain::Instance().mUsePuzzlePreBoosters) {
    const Id stock = items.GetBoosterItemId(kind);
    const int64_t deadline = items.GetEarliestItemDeadline(stock);
    // Count, time of receipt and deadline are read before UseBooster, since they describe the
    // stock from which one is about to be spent. A booster without a deadline is logged with -1,
    // as the heart is.
    ActionLog::ItemUse use{.item_id = stock,
                           .num_before = items.GetItemNum(stock),
                           .get_id = items.GetItemGetTime(stock, 1).at(0),
                           .rem_time = deadline == Data::User::Item::kNoDeadline ? -1 : deadline};
    spent = items.UseBooster(kind, 1);
    MissionManager::Instance().UsePreBooster(1);
    use.num_after = items.GetItemNum(stock);
    LogUse(use);
  }
}

void HandOverBonuses(const StagePlayChoice& choice) {
  GameMain& main = GameMain::Instance();
  // A video's bonus that the stage it was watched for never took goes to this one.
  Data::User::Ad& ad = *TheSave().mAd;
  // The owed flag is read before it is cleared below, so a bonus carried over is given to one play
  // only.
  main.mWatchedPuzzlePreMovie = choice.movie || ad.mFlags.IsOn(Define::AdFlag::Id::PuzzlePreMovieBonusOwed);
  ad.mFlags.Off(Define::AdFlag::Id::PuzzlePreMovieBonusOwed);
  // Copied for this play before PuzzlePreMovieNextSet gets to work on the same record.
  main.mPuzzlePreMovieBonusKind = TheSave().mAd->mPuzzlePreMovieBonusKind;
  TheSave().mAd->PuzzlePreMovieNextSet(ShopManager::GetSpecialOfferItemByShopId(kVideoBonusOffer) != nullptr);

  // The stored streak is forfeit from now on, so that quitting cannot keep it. A win gives it back.
  main.mPuzzleBoostRushValidStage = choice.boostrush;
  // The streak lives on only in GameMain during the play. With 3 wins chosen, this holds 3 while
  // the save goes to 0.
  main.mPuzzleBoostRushWinCount = choice.brwincount;
  const auto rush = ScheduleManager::Instance().mCurrentSave_BoostRush();
  if (choice.boostrush && rush) rush->mWinCount = 0;

  const auto zone = GameMain::Statics().mPuzzleTimeZone;
  const auto carnival = ScheduleManager::Instance().mCurrentSave_PresentCarnival();
  main.mPuzzlePresentCarnivalValidStage = choice.presentcarnival;
  // Asked before SetPlayedStage marks the stage for this time zone, or the first play would look
  // like a repeat.
  main.mPuzzlePresentCarnivalFirstBonus =
      choice.presentcarnival && carnival && !carnival->IsPlayedStage(StageId(), zone);
  // The flag can be true only when carnival is not null, so no further test is needed.
  if (main.mPuzzlePresentCarnivalFirstBonus) carnival->SetPlayedStage(StageId(), zone);
}

namespace {

// What the player did when the sixteenth stage was first offered.
void LogSixteenthStage(std::initializer_list<int> steps) {
  using enum Define::RenounceFlag::Id;
  BitFlag& flags = TheSave().mPlayer->RenounceFlag;
  // Logs only at the sixteenth stage, after the fifteenth was cleared, and while the flag is still
  // off.
  if (!flags.IsOn(Stage_15_Cleared) || flags.IsOn(Stage_15_PlayStage16) || StageId() != kSixteenthStageId) return;
  for (const int step : steps)
    ActionLogManager::Send_step_new({.step = step, .place = ActionLog::FunnelPlace::Puzzle}, false);
  // Set for a start and for a refusal alike, so the first answer is the one logged. A player who
  // declines and starts later adds nothing more.
  flags.On(Stage_15_PlayStage16);
}

}  // namespace

void LogSpecialModeStart(const ActionLog::PuzzleEntry& entry) {
  auto& mode = *TheSave().mJorvelModeSaves;
  const int iconsLeft = TheSave().mItem->BoxGachzAdidevPlayerIconRemainNum(kPlayerIconBox);
  if (iconsLeft == 0) ++mode.mNoneIconPlayNum;
  // A clear since the last play means a new stage, so the attempt counts begin again. With 4
  // clears and 3 recorded, they drop to 0, this play counts as 1 and is logged as stage 5; a retry
  // after a loss finds 4 and 4 and counts as 2.
  if (mode.mPrevPlayCount < mode.mClearCount) {
    mode.mStatsPlayCnt_R = mode.mLosePlayCnt_R = 0;
    mode.mPrevPlayCount = mode.mClearCount;
  }
  ++mode.mStatsPlayCnt_R;
  // Plays for the ranking are counted only once the ranking has started.
  if (mode.mRankingStarted) ++mode.mRankingPlayNum;
  ActionLogManager::Send_puzzle_starts_r(
      {.stage = {.stage_type = kSpecialModeStageType, .stage_id = std::to_string(StageId())},
       .stage_num = mode.mClearCount + 1,
       .icon_rem = iconsLeft,
       .play_alt = mode.mNoneIconPlayNum,
       .entry = entry,
       .ranking = StageEvents::Standing()},
      true);
}

namespace {

void LogStart(const ActionLog::PuzzleEntry& entry) {
  auto& player = *TheSave().mPlayer;
  // The counts belong to one stage, so they restart when the current stage differs from the last
  // one started, and stay as they are on a retry.
  if (player.mCurrentStageID != player.mLastStageID) {
    player.mStatsPlayCnt = player.mLosePlayCnt = 0;
    player.mLastStageID = player.mCurrentStageID;
  }
  LogSixteenthStage({kSixteenthOfferedStep});
  const int zone = static_cast<int>(GameMain::Statics().mPuzzleTimeZone);
  ActionLogManager::Send_puzzle_starts(
      {.stage = {.stage_type = zone, .stage_id = std::to_string(StageId())}, .entry = entry}, true);
}

}  // namespace

void Pay(const StagePlayChoice& choice) {
  // With infinite hearts nothing is taken, and the entry below then says that the start cost no
  // stamina.
  if (!choice.infinityheart) TakeHeart();
  HandOverBonuses(choice);
  TakeBoosters();
  // Built after the steps above on purpose: after_stamina is the count with the heart already
  // gone, and the video bonus includes one that was owed from before.
  const ActionLog::PuzzleEntry entry{
      .stamina_effect_type = choice.infinityheart,
      .advert_bonus = GameMain::Instance().mWatchedPuzzlePreMovie ? kVideoAdvertBonus : 0,
      .after_stamina = TheSave().mItem->LifeCount(),
      .cost_stamina = !choice.infinityheart};
  GameMain::Instance().PuzzleJorvelMode() ? LogSpecialModeStart(entry) : LogStart(entry);
  // Comes last, so that one save covers the items spent, the bonuses handed over and the counters
  // changed by the log functions.
  UserDataManager::Instance().Save();
}

void Decline() {
  // Sends both steps together, because an offer is logged only when it is answered. A start sends
  // the first step alone.
  LogSixteenthStage({kSixteenthOfferedStep, kSixteenthDeclinedStep});
  LogFirstPlay(ActionLog::FunnelPlace::Title);
}

void LogFirstPlay(ActionLog::FunnelPlace place) {
  auto& player = *TheSave().mPlayer;
  // The flag is shared by all callers, so whichever way out comes first is logged with its place,
  // and later ones do nothing.
  if (player.mCurrentStageID != kFirstStageId || player.OtherFlag.IsOn(Define::OtherFlag::Id::isFirstPlayed)) return;
  ActionLogManager::Send_installs({.step = kFirstPlayStep}, false);
  ActionLogManager::Send_step_new({.step = kFirstPlayStep, .place = place}, true);
  player.OtherFlag.On(Define::OtherFlag::Id::isFirstPlayed);
}

}  // namespace jorvel::StageEntry
