// The scene's start-up, and the loading of each stage's records.
#include "engine/render/sprite_atlas.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/present_carnival_data.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/master_tables.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/puzzle/flow/load_record.h"
#include "game/puzzle/flow/preloads.h"
#include "game/puzzle/flow/stage_events.h"
#include "game/puzzle/flow/stage_rules.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel {

using namespace Define::Puzzle;
using Define::City::TimeZone;

namespace {

constexpr int kSpecialModeBgId = 999;
// One view for each layer of each cell, enough for a board that is full on all layers.
constexpr int kPieceViews = PuzzleBoard::kCellCount * static_cast<int>(PO_LAYER::NUM);
// The pools are made a part at a frame: all at once, the piece views and the some 570 pooled effects took the stage's
// first frame 10 to 17 ms.
constexpr int kPooledAFrame = 120;

void LogLoadStart() {
  Data::User::ActiionLogSaves& log = *TheSave().mActionLogSaves;
  log.mPuzzleLoadStartTime = DateTimeUtil::NowSeconds();
  // The id is raised before it is sent and stays in the save, where LogLoadFinish picks it up to
  // pair the two entries.
  ActionLogManager::Send_load_puzzle_start({.load_id = ++log.mPuzzleLoadID}, true);
}

void LogLoadFinish() {
  const int64_t start = TheSave().mActionLogSaves->mPuzzleLoadStartTime;
  const int64_t now = DateTimeUtil::NowSeconds();
  ActionLogManager::Send_load_puzzle_finish(
      {.load_id = TheSave().mActionLogSaves->mPuzzleLoadID, .time = now - start, .start_time = start, .end_time = now},
      true);
}

// Turns the presenter's callback into something that a coroutine can await.
Completion<> Preload(PuzzlePresenter& presenter, AddressableKeyEnum key, CachePriority priority) {
  const Completion<> loaded;
  presenter.Preload(key, priority, loaded);
  return loaded;
}

// Its result is null when the table cannot be loaded.
Completion<std::shared_ptr<StageDatas>> LoadCityTable(int cityId) {
  const Completion<std::shared_ptr<StageDatas>> loaded;
  // Success and failure both set the same completion, so the caller has one result to test.
  StageDatas::Load(cityId, loaded, [loaded] { loaded.Set(nullptr); });
  return loaded;
}

// Looks up the player's stage, or the special mode's challenge. False when the tables do not have it.
Task<bool> ChooseStage() {
  GameMain::StaticData& current = GameMain::Statics();
  const bool special = GameMain::Instance().PuzzleJorvelMode();
  const int stageId = special ? TheSave().mJorvelModeSaves->mChallengeStage : TheSave().mPlayer->mCurrentStageID;
  const TimeZone timeZone = special ? TimeZone::Night : TheSave().mPlayer->mCurrentTimeZone;

  std::shared_ptr<StageDatas> table = current.mCurrentCityStageDatas;
  // The challenge may belong to another city, so its table is loaded for this call and never put
  // in mCurrentCityStageDatas. The table of the player's own city is kept there and loaded only
  // once.
  if (special) {
    table = co_await LoadCityTable(StageIDHelper::ExtractionCityIDFromStageID(stageId));
  } else if (!table) {
    table = current.mCurrentCityStageDatas = co_await LoadCityTable(TheSave().mPlayer->mCurrentCityID);
  }
  // Checked before the rows are assigned, so a failed lookup leaves the chosen stage and its time
  // of day as they were.
  if (!table || !table->GetPuzzleStage(stageId, timeZone)) {
    Log::Warning("The stage tables do not have stage {}", stageId);
    co_return false;
  }
  current.mStage = table->GetStage(stageId);
  current.mPuzzleStage = table->GetPuzzleStage(stageId, timeZone);
  current.mPuzzleTimeZone = timeZone;
  co_return true;
}

// A stage that is being tried out may have no rows.
void FillMissingStageRows() {
  GameMain::StaticData& current = GameMain::Statics();
  if (!current.mStage) current.mStage = std::make_shared<Stage>();
  // A row that is already there keeps its time zone. Only the blank one made below is set to Day.
  if (current.mPuzzleStage) return;
  current.mPuzzleStage = std::make_shared<PuzzleStage>();
  current.mPuzzleTimeZone = TimeZone::Day;
}

}  // namespace

void PuzzleGame::Start() {
  // Past INIT, someone has set a board up by hand.
  if (mState == STATE::INIT) StartRoutine(StartUp());
}

Task<> PuzzleGame::StartUp() {
  mLoading = true;
  // The log entry below writes to the save, so the user data has to be ready first.
  co_await WaitUntil([] {
    const GameStateManager& states = GameStateManager::Instance();
    return states.IsInitilized && states.IsRemoteDataLoaded && UserDataManager::Instance().IsInitilized;
  });
  LogLoadStart();

  co_await LoadSharedAssets();
  // The pools need the answer now, before LoadStageData has chosen a stage. It is asked again once
  // the stage is loaded.
  isChanceStage = StageEvents::IsChanceStage();
  const PuzzlePreloads::Keys effects = PuzzlePreloads::PooledEffects(isChanceStage);
  // Views and effects are counted as one row, the views first, and each round makes the next slice
  // of it. If there were 200 views, the second round would cover 120 to 240: the last 80 views and
  // effects 0 to 39. The third would make no views and effects 40 to 159. The clamps to 0 and to
  // kPieceViews handle slices that lie wholly on one side.
  const int pooled = kPieceViews + static_cast<int>(effects.size());
  for (int made = 0; made < pooled; made += kPooledAFrame) {
    const int end = std::min(made + kPooledAFrame, pooled);
    const int firstEffect = std::max(made - kPieceViews, 0);
    const int endOfEffects = std::max(end - kPieceViews, 0);
    mPresenter->FillPools(std::max(std::min(end, kPieceViews) - made, 0),
                          std::span(effects).subspan(firstEffect, endOfEffects - firstEffect));
    // What was made for the pools enters them after its first frame.
    co_await NextFrame();
  }

  // Not forced, so a stage that was chosen before the scene opened is kept.
  co_await LoadStageData({}, false);
  Completion<> screenLoaded;
  mPresenter->WaitUntilLoaded(screenLoaded);
  co_await screenLoaded;

  mLoading = false;
  RestoreTimeScale();
  LogLoadFinish();
}

Task<> PuzzleGame::LoadSharedAssets() {
  // Nothing waits for the atlas here, unlike the scene's assets below.
  mPresenter->Preload(AddressableKeyEnum::PuzzleUIAtlas, CachePriority::Permanent, {});
  Completion<> sceneLoaded;
  mPresenter->LoadSceneAssets(sceneLoaded);
  // The loading of the assets has already begun, so it overlaps with this wait. The layout needs
  // both to be over.
  co_await WaitUntil([this] { return mLoadingOk; });
  co_await sceneLoaded;
  mPresenter->LayOutBoardArea();

  auto& tiles = GameMain::Statics().mPuzzleObjectExchangeDatas;
  // The table lives in the statics and outlasts the scene, so a later start finds it and skips the
  // load.
  if (!tiles)
    tiles =
        co_await ResManager::Instance().Load<PuzzleObjectExchangeDatas>(AddressableKeyEnum::PuzzleObjectExchangeData);
  // A failed load does not stop the start-up here. LoadStageRecords finds the table missing and
  // reports the stage as not loadable.
  if (tiles) tiles->Initialize();

  std::vector<Task<>> effects;
  for (const AddressableKeyEnum effect : PuzzlePreloads::Effects()) {
    // Each call starts its load at once, so the wait below lasts as long as the slowest and not as
    // long as all of them in a row.
    effects.push_back(AsTask(Preload(*mPresenter, effect, CachePriority::Scene)));
  }
  co_await WhenAll(std::move(effects));
}

// Loads one sound at a time, in the order of the list, alongside whatever else is loading.
Task<> PuzzleGame::SoundsLoadAsync() {
  for (const AddressableKeyEnum sound : PuzzlePreloads::PreloadSeTable()) {
    co_await Preload(*mPresenter, sound, CachePriority::Permanent);
  }
}

void PuzzleGame::StartLog() { puzzleLog() = {}; }

Task<> PuzzleGame::LoadStageData(Done finished, bool force) {
  StartLog();
  mPlayTimeStopwatch.Restart();
  mStageLoading = true;
  // Started without waiting for it, so the stage can be ready before the last sounds are.
  StartRoutine(SoundsLoadAsync());

  if (co_await LoadStage(force)) {
    isChanceStage = StageEvents::IsChanceStage();
    finished();
  } else {
    ChangeState(STATE::WAIT);
    // A routine of its own, because it waits for the fade. This one can then end and clear
    // mStageLoading. The finished callback is not called on this path.
    StartRoutine(ReportLoadFailure());
  }
  mStageLoading = false;
}

Task<bool> PuzzleGame::LoadStage(bool force) {
  const GameMain::StaticData& current = GameMain::Statics();
  // A test play from the editor never looks a stage up, even when forced. Otherwise the lookup
  // runs when forced or when no stage has been chosen yet.
  const bool choose = !current.StageEditorTestPlay && (force || !current.mPuzzleStage);
  if (choose && !co_await ChooseStage()) co_return false;
  FillMissingStageRows();

  const bool special = GameMain::Instance().PuzzleJorvelMode();
  // Begun before the records and awaited last, so that the two load side by side.
  Completion<> backdrop;
  mPresenter->ChangeBg(special ? kSpecialModeBgId : current.mPuzzleStage->bgid, backdrop);
  if (special) {
    UserDataManager::Instance().RandomJorvelModeChallengeStageID(Bind(this, [this](int stageId) {
      // The answer arrives by callback and the loading does not wait for it. A 0 leaves the next
      // stage as it was.
      if (stageId != 0) mJorvelNextStageID = stageId;
    }));
  }
  if (!co_await LoadStageRecords()) co_return false;

  Completion<> grid;
  mPresenter->LoadBoardGrid(grid);
  co_await grid;
  // The city's missions are refreshed only when their loading is over, as the refresh would
  // otherwise work on incomplete data.
  co_await WaitWhile([] { return MissionManager::Instance().IsLoading(); });
  MissionManager::Instance().RefreshCityMission();
  co_await backdrop;
  co_return true;
}

Task<bool> PuzzleGame::LoadStageRecords() {
  GameMain::StaticData& current = GameMain::Statics();
  if (!current.mPuzzleObjectDatas || !current.mPuzzleObjectExchangeDatas) co_return false;

  // Cleared first, so that a failed load cannot leave the rules of the stage before in place.
  current.mPuzzleStageParData = nullptr;
  const auto rules =
      co_await LoadPlayableRules(mRecordSource, current.mPuzzleStage->stagedataid, current.mPuzzleObjectDatas.get());
  if (!rules) co_return false;
  current.mPuzzleStageParData = rules;

  // The board's address is made from an id in the rules, so the two records cannot be loaded at
  // the same time.
  const std::string boardAddress = fmt::format(BOARDPARAMETERDATA_ADDRESS_FORMAT, rules->BoardID);
  const auto board = co_await LoadRecord<BoardParameterData>(mRecordSource, boardAddress);
  if (!board) co_return false;
  // A record can decode without error and still describe a board that cannot be played.
  // mBoardParameterData takes the new board only after this test, so until then it holds the old
  // one.
  if (const auto fault = PuzzleBoard::FindFault(*board)) {
    Log::Warning("{} cannot be played: {}", boardAddress, *fault);
    co_return false;
  }
  mBoardParameterData = board;
  co_return true;
}

Task<> PuzzleGame::ReportLoadFailure() {
  Completion<> faded;
  mPresenter->WaitFade(faded);
  // The popup has to wait for the fade to end. Its button leads to the map, the only way on from
  // here.
  co_await faded;
  mPresenter->OpenLoadFailedPopup(GoTo(STATE::GOTO_MAP));
}

// Calls finished in every case: without a carnival, on a stage that does not count for it, and
// when the atlas fails to load.
Task<> PuzzleGame::LoadEventPointSprites(Done finished) {
  const auto carnival = GameMain::Statics().mPresentCarnivalData;
  if (GameMain::Instance().mPuzzlePresentCarnivalValidStage && carnival) {
    mEventAtlas = co_await ResManager::Instance().Load<SpriteAtlas>(carnival->AtlasAdress);
    if (mEventAtlas) TakeEventSprites(*carnival);
  }
  finished();
}

// Needs mEventAtlas and the table of pieces to be loaded. The box sprites depend on the stage's
// number, its time of day and the mode, so they must be taken anew for each stage.
void PuzzleGame::TakeEventSprites(const PresentCarnivalData& carnival) {
  const int number = StageEvents::StageNumber();
  const TimeZone timeZone = GameMain::Statics().mPuzzleTimeZone;
  const bool special = GameMain::Instance().PuzzleJorvelMode();
  mPointIconSprite = mEventAtlas->GetSprite(carnival.PointSpriteName);
  mBox1Sprite = mEventAtlas->GetSprite(carnival.GetPCBoxSSpriteName(number, timeZone, special));
  mBox2Sprite = mEventAtlas->GetSprite(carnival.GetPCBoxMSpriteName(number, timeZone, special));
  mBox3Sprite = mEventAtlas->GetSprite(carnival.GetPCBoxLSpriteName(number, timeZone, special));

  // Changes the shared table itself, so pieces that take their look from it later get this stage's
  // boxes.
  for (auto& piece : GameMain::Statics().mPuzzleObjectDatas->mDatas) {
    if (piece.Kind == PO_KIND::PCBOX1) piece.ChangeBaseSprite(mBox1Sprite);
    if (piece.Kind == PO_KIND::PCBOX2) piece.ChangeBaseSprite(mBox2Sprite);
    if (piece.Kind == PO_KIND::PCBOX3) piece.ChangeBaseSprite(mBox3Sprite);
  }
}

void PuzzleGame::Unload() {
  // The game lets go of its own atlas and sprites before the presenter unloads its assets.
  mEventAtlas = nullptr;
  mPointIconSprite = mBox1Sprite = mBox2Sprite = mBox3Sprite = nullptr;
  mPresenter->Unload();
}

}  // namespace jorvel
