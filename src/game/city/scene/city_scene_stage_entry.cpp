// The way from the city into a stage: the stage's records, the start popup, what Play spends and logs, and the
// hand-over to the puzzle. Also the one note that a won stage leaves for the city.
#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_journey.h"
#include "game/core/define/jorvel.h"
#include "game/flow/game_main.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/flow/stage_rules.h"
#include "game/puzzle/screen/hud/stage_entry.h"
#include "game/puzzle/screen/popups/start/stage_play_popup.h"
#include "game/save/challenge_stage.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;

// Black at three quarters opacity, in place of the default filter while the start popup shows.
constexpr Color kStagePopupFilter{0, 0, 0, 0.75f};
constexpr float kForcedEntryDelay = 0.5f;
constexpr int kFirstPlayStep = 1130;
constexpr int kSixthStageStep = 6;
constexpr int kFifteenthStageStep = 8;
constexpr int kVideoAdvertBonus = 3;

// Which stage is entered, and what was cleared before it, for the map to read back when the player returns.
void RecordEntry() {
  Data::User::Player& player = ThePlayer();
  if (player.mCurrentCityID == Define::City::CITY_ID_JORVEL) {
    // The special mode counts clears instead of stage orders: after 4 clears, stage 5 is entered
    // with 4 cleared.
    const int cleared = TheSave().mJorvelModeSaves->mClearCount;
    player.EnterPuzzleStageOrderID = cleared + 1;
    player.EnterPuzzleClearedStageOrderID = cleared;
    return;
  }
  player.EnterPuzzleStageOrderID = player.CurrentStageOrderID();
  // The last unlocked stage is not yet cleared, hence the minus one: with order 8 unlocked, 7 are
  // recorded as cleared.
  player.EnterPuzzleClearedStageOrderID =
      TheSave().mCitys->GetCitySaveData(player.mCurrentCityID)->GetLastUnlockStageOrderId(player.mCurrentTimeZone) - 1;
}

// Besides logging, this keeps the play counters and the once-only flag of the funnel, so it must
// run once for each Play in an ordinary city.
void LogCityStart(const ActionLog::PuzzleEntry& entry) {
  using enum Define::RenounceFlag::Id;
  Data::User::Player& player = ThePlayer();
  // The counters belong to one stage: another stage starts them at 0, while a retry of the same
  // stage leaves them running.
  if (player.mCurrentStageID != player.mLastStageID) {
    player.mStatsPlayCnt = player.mLosePlayCnt = 0;
    player.mLastStageID = player.mCurrentStageID;
  }
  const ActionLog::StageGroup stage{.stage_type = ActionLogManager::GetNowStageTypeForToDo(),
                                    .stage_id = std::to_string(player.mCurrentStageID)};
  if (player.mLatestClearStageID <= Define::City::STAGE_ID_FIRST) {
    ActionLogManager::Send_installs({.step = kFirstPlayStep}, false);
    ActionLogManager::Send_step_new({.step = kFirstPlayStep, .place = ActionLog::FunnelPlace::City, .stage = stage},
                                    true);
  }
  BitFlag& renounce = player.RenounceFlag;
  // Sent for the first play of that stage after stage 6 was cleared; the flag set below keeps
  // later plays out.
  if (renounce.IsOn(Stage_6_Cleared) && !renounce.IsOn(Stage_6_PlayStage7) &&
      player.mCurrentStageID == Define::City::STAGE_ID_RENOUNCECHECK_7) {
    ActionLogManager::Send_step_6({.step = kSixthStageStep}, true);
    renounce.On(Stage_6_PlayStage7);
  }
  if (renounce.IsOn(Stage_15_Cleared) && !renounce.IsOn(Stage_15_PlayStage16) &&
      player.mCurrentStageID == Define::City::STAGE_ID_RENOUNCECHECK_16) {
    ActionLogManager::Send_step_15({.step = kFifteenthStageStep}, true);
  }
  // Reads the stage that LoadStageAsync left in the statics. mStage must not be null here, which
  // OnGotoPuzzle_Enter checks before it opens the popup.
  const GameMain::StaticData& current = GameMain::Statics();
  ActionLogManager::Send_puzzle_starts({.stage = {.stage_type = static_cast<int>(current.mPuzzleTimeZone),
                                                  .stage_id = std::to_string(current.mStage->stageid)},
                                        .entry = entry},
                                       true);
}

}  // namespace

// Brings the city into view, loads the stage and opens its start popup. The coroutine ends there,
// and the popup's callbacks decide whether the hub returns to the city or the game goes on to the
// puzzle.
Task<> CitySceneController::OnGotoPuzzle_Enter() {
  const auto [key, ct] = GetCancellationToken();
  if (m_Header) m_Header->Show();
  if (m_Footer) m_Footer->Show();
  if (m_CityLayout) m_CityLayout->Show();
  co_await CityJourney::FadeInAndWait(ct);
  co_await FinishLeftShutter(ct);
  SetStability();
  std::shared_ptr<Stage> stage;
  std::shared_ptr<PuzzleStage> puzzleStage;
  try {
    std::tie(stage, puzzleStage) = co_await LoadStageAsync(ct);
  } catch (const Cancelled&) {
    // Caught ahead of the general handler, so that a cancelled entry leaves quietly instead of
    // being logged and shown to the player as a failed load.
    throw;
  } catch (const std::exception& error) {
    Log::Warning("The stage {} could not be opened: {}", ThePlayer().mCurrentStageID, error.what());
  }
  // Without its records the stage cannot start: say so, and give the city back.
  if (!stage || !puzzleStage || !GameMain::Statics().mPuzzleStageParData) {
    co_await CommonPopup::Tell(AddressableKeyEnum::CommonPopupSS, "PUZZLE_LOAD_FAILED_TITLE",
                               "PUZZLE_LOAD_FAILED_BODY");
    if (m_CityCtrl) m_CityCtrl->DisableBlur();
    co_return PassTo(StateMode::City);
  }
  OpenStagePlayPopup(stage, puzzleStage);
}

// A popup that goes without the player's choice to play, in any way or never shown, gives the city back.
void CitySceneController::OpenStagePlayPopup(std::shared_ptr<Stage> stage, std::shared_ptr<PuzzleStage> puzzleStage) {
  // One flag for the several ways in which the popup can end. The first to set it decides, and
  // later calls of close do nothing.
  const auto closed = std::make_shared<bool>(false);
  const auto close = [this, closed] {
    // The exchange tests and sets in one step, so the city is given back once even though both the
    // popup and ShowThen are handed this callback.
    if (std::exchange(*closed, true)) return;
    PopupManager::Instance().SetBlackFilterColorDefault();
    if (m_CityCtrl) m_CityCtrl->DisableBlur();
    PassTo(StateMode::City);
  };
  PopupManager::Instance().ShowThen<StagePlayPopup>(
      AddressableKeyEnum::StagePlayPopup, PopupManager::CloseType::Close,
      Bind(this,
           [this, stage, puzzleStage, closed, close](StagePlayPopup& popup) {
             PopupManager::Instance().SetBlackFilterColor(kStagePopupFilter);
             // The flag is set before OnStagePlay and before the popup closes. Otherwise the
             // closing would run close and pass the hub to the city while the change to the puzzle
             // is under way.
             const auto play = [this, closed, popup = Ref<StagePlayPopup>(&popup)](const StagePlayChoice& choice) {
               *closed = true;
               OnStagePlay(choice);
               if (popup) popup->Close();
             };
             popup.InitPopup(stage, puzzleStage, GameMain::Statics().mPuzzleStageParData, ThePlayer().mCurrentTimeZone,
                             false, Bind(this, play), Bind(this, close));
             // The map's stages are hidden while a full-screen popup covers them and come back
             // just before it closes. Both subscriptions are kept in m_StateDisp.
             m_StateDisp += popup.PostOpenFullScreenPopup().Subscribe(this, [this] {
               if (m_CityCtrl) m_CityCtrl->HideStageRoot();
             });
             m_StateDisp += popup.PreCloseFullScreenPopup().Subscribe(this, [this] {
               if (m_CityCtrl) m_CityCtrl->RestoreShowStageRoot();
             });
           }),
      Bind(this, [close](PopupResult) { close(); }));
}

// Spends, records, logs, saves and leaves, in that order. The save follows all the changes, so
// that the heart, the boosters and the entry are written together before the puzzle takes over.
void CitySceneController::OnStagePlay(const StagePlayChoice& choice) {
  if (!choice.infinityheart) StageEntry::TakeHeart();
  StageEntry::HandOverBonuses(choice);
  StageEntry::TakeBoosters();
  RecordEntry();
  // Built after TakeHeart, because after_stamina reports the hearts left once this play is paid
  // for. With infinite hearts nothing is taken and cost_stamina is false.
  const ActionLog::PuzzleEntry entry{
      .stamina_effect_type = choice.infinityheart,
      .advert_bonus = GameMain::Instance().mWatchedPuzzlePreMovie ? kVideoAdvertBonus : 0,
      .after_stamina = TheSave().mItem->LifeCount(),
      .cost_stamina = !choice.infinityheart};
  if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL) {
    StageEntry::LogSpecialModeStart(entry);
  } else {
    LogCityStart(entry);
  }
  // The popup's close callback does nothing after Play, so the filter has to be put back here.
  PopupManager::Instance().SetBlackFilterColorDefault();
  UserDataManager::Instance().Save(false);
  TransitionOtherGameState(GameStateManager::GameStateType::Puzzle, GameStateManager::FadeType::TIPS,
                           GameStateManager::TipsDisplay::PuzzleEntry);
}

// Enters the puzzle without the start popup in the city; a flag on GameMain is set for the popup
// instead, and no heart is spent on this path.
Task<> CitySceneController::OnForceGotoPuzzle_Enter() {
  const auto [key, ct] = GetCancellationToken();
  // Awaited for what it leaves in GameMain's statics; the pair it returns is not used here.
  co_await LoadStageAsync(ct);
  co_await WithCancellation(ct, WaitSeconds(kForcedEntryDelay));
  CancelAsync(key);
  GameMain::Instance().PuzzleNextShowOpenStagePlayPopup = true;
  TransitionOtherGameState(GameStateManager::GameStateType::Puzzle, GameStateManager::FadeType::TIPS,
                           GameStateManager::TipsDisplay::PuzzleEntry);
}

// Sets the current stage, its puzzle and its rules in GameMain's statics, and returns the first
// two. A missing table or stage gives null records rather than an exception, so callers must test
// them.
Task<std::pair<std::shared_ptr<Stage>, std::shared_ptr<PuzzleStage>>> CitySceneController::LoadStageAsync(
    CancellationToken ct) {
  Data::User::Player& player = ThePlayer();
  int stageId = player.mCurrentStageID;
  // With no stage to offer, the special mode's entry fails.
  if (player.mCurrentCityID == Define::City::CITY_ID_JORVEL)
    stageId = co_await WithCancellation(ct, EnsureChallengeStage());
  GameMain::StaticData& current = GameMain::Statics();
  const std::shared_ptr<StageDatas>& table = current.mCurrentCityStageDatas;
  current.mStage = table ? table->GetStage(stageId) : nullptr;
  current.mPuzzleStage = current.mStage ? current.mStage->GetPuzzleStage(player.mCurrentTimeZone) : nullptr;
  current.mPuzzleTimeZone = player.mCurrentTimeZone;
  // Emptied before the load, so that the rules of the stage played before cannot pass for this
  // one's if the load fails or is cancelled.
  current.mPuzzleStageParData = nullptr;
  if (current.mPuzzleStage) {
    // Checked as the puzzle checks them, before the start popup draws their goals: rules that it would refuse are
    // refused here, in its words.
    const auto rules = co_await WithCancellation(
        ct, LoadPlayableRules(nullptr, current.mPuzzleStage->stagedataid, current.mPuzzleObjectDatas.get()));
    // The blur and the new play ID come only with accepted rules; refused ones leave
    // mPuzzleStageParData null, which OnGotoPuzzle_Enter reports to the player.
    if (rules) {
      current.mPuzzleStageParData = rules;
      if (m_CityCtrl) m_CityCtrl->EnableBlur();
      ActionLogManager::Instance().UpdatePuzzlePlayID();
    }
  }
  co_return std::pair{current.mStage, current.mPuzzleStage};
}

// Leaves the note that OnShowDialogAchieveReward_Enter looks up by the same stage order and
// erases.
void CitySceneController::SetEffectiveRewardItemID(int stage_order_id, int item_id) {
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const int city = ThePlayer().mCurrentCityID;
  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(city);
  // One note at most is kept for each city: a reward filed for order 13 drops one for order 12
  // that was never shown.
  save->ReceivedEffectRewardItem.clear();
  save->ReceivedEffectRewardItem[stage_order_id] = item_id;
  cities.SetCitySave(city, save);
  TheSave().SaveCityData(false, true);
}

}  // namespace jorvel
