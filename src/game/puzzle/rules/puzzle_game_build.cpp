// From a stage's records to a board that is ready to play.
#include <fmt/format.h>

#include "engine/async/completion.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/board_parameter_data.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"
#include "game/save/player/orvo_engine_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/orvo_engine_manager.h"

namespace jorvel {

using namespace Define::Puzzle;
using Define::City::TimeZone;
using Tile = PuzzleObjectExchangeDatas::PuzzleObjectExchangeData;

namespace {

constexpr int kFirstStageId = 1001001;
constexpr int kFirstBoardStep = 1090;
constexpr int kBirdTutorialStageId = 1001004;
// By day, the bird gauge starts half full up to this stage.
constexpr int kLastHalfGaugeDisplayId = 60;

// At least 1 and at most the size of the colour table, since the search for a favoured colour
// takes remainders by this count and indexes the table with them.
int ColorCount(const PuzzleStageData& stage) { return std::clamp<int>(stage.Colornum, 1, FillPOTbl.size()); }

// Null for a tile whose colour is fixed.
const KindMap* KindsByColor(Tile::EXCHANGE_KIND exchange) {
  switch (exchange) {
    case Tile::EXCHANGE_KIND::RANDOM_COLOR_WOODBOX1: return &SpawnRandomWoodBoxColorTbl;
    case Tile::EXCHANGE_KIND::RANDOM_COLOR_WOODBOX2: return &SpawnRandomWoodBox2ColorTbl;
    case Tile::EXCHANGE_KIND::RANDOM_COLOR_WOODBOX3: return &SpawnRandomWoodBox3ColorTbl;
    case Tile::EXCHANGE_KIND::RANDOM_COLOR_JAMCOOKIE: return &SpawnRandomJAMCookieColorTbl;
    default: return nullptr;
  }
}

// Makes one rule for each weight, for consecutive kinds from PCBOX1 on, so the order of BOXRATIO
// has to match the enum. A colour count other than 5 or 6 takes the table for 4.
void AddPresentBoxes(std::vector<PuzzleStageData::SPSpawnData>& rules, int colors) {
  const PresentCarnivalBoxes& boxes = colors == 6   ? PRESENTCARNIVAL_6CL
                                      : colors == 5 ? PRESENTCARNIVAL_5CL
                                                    : PRESENTCARNIVAL_4CL;
  PO_KIND box = PO_KIND::PCBOX1;
  for (const int weight : boxes.BOXRATIO) {
    rules.push_back({box, PO_SPAWN_KIND::RATIO, boxes.LIMITEXIST, boxes.SPAWNLIMIT, weight});
    box = KindAfter(box, 1);
  }
}

}  // namespace

// Waits for the sprites, for the presenter to prepare the stage and for the board to be shown, so
// this object has to outlive those waits. StartAssist comes before BuildBoard because the colour
// weights depend on whether the assist is running.
Task<> PuzzleGame::CreateStage(Done finished, bool retry) {
  // Even a board with nothing random on it moves the sequence on.
  PuzzleUtil::Random(1, 100);
  co_await LoadEventPointSprites({});
  StartAssist();
  BuildBoard();

  Completion<> prepared;
  mPresenter->PrepareStage(prepared);
  co_await prepared;
  mPresenter->PartnerWaitAnime(true, true);
  mPresenter->FennickGaugeNormalAnime();
  MissionManager::Instance().UpdateActiveMission();

  Completion<> shown;
  mPresenter->ShowBoard(mBoard.Extent(), retry, shown);
  co_await shown;
  mPresenter->SpringDisplay(true);
  finished();
  ReportStageBuilt();
}

void PuzzleGame::StartAssist() {
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  Data::User::OrvoEngineSaves& memory = *TheSave().mOrvoEngineSaves;
  // With a threshold of 3, three losses in a row turn the assist on for this stage. The count then
  // goes back to 0, so the next stage gets no help until the losses add up again.
  assist.mNo1Executing = assist.mNo1Enable && memory.mNo1ConsecutiveLoseCount >= assist.mNo1LoseCountThr;
  if (assist.mNo1Executing) {
    memory.mNo1LastExecuteTime = DateTimeUtil::Now();
    memory.mNo1ConsecutiveLoseCount = 0;
    // The player may quit while the stage is offered, and it has been built with the assist's help.
    UserDataManager::Instance().Save();
  }
  puzzleLog().engine = assist.mNo1Executing;
  puzzleLog().engine_id = assist.mNo1Executing ? 1 : 0;
  assist.InitEngine();
}

void PuzzleGame::ReportStageBuilt() {
  const Data::User::Player& player = *TheSave().mPlayer;
  // Login missions are updated only once the first-play flag is on. Until then the first stage
  // sends its step to the log instead, and other stages send nothing here.
  if (player.OtherFlag.IsOn(Define::OtherFlag::Id::isFirstPlayed)) {
    MissionManager& missions = MissionManager::Instance();
    missions.UpdateEventMission_Login([&missions](int eventId) { missions.LoginWhileEventValid(eventId); });
  } else if (player.mCurrentStageID == kFirstStageId) {
    ActionLogManager::Send_installs({.step = kFirstBoardStep}, false);
    ActionLogManager::Send_step_new({.step = kFirstBoardStep, .place = ActionLog::FunnelPlace::Puzzle}, true);
  }
}

// The order matters: the last play is cleared, the record's pieces are placed, the goals are
// worked out from them, and the cells left over are filled once the weights take those goals into
// account.
void PuzzleGame::BuildBoard() {
  const GameMain::StaticData& current = GameMain::Statics();
  mStageRules = current.mPuzzleStageParData;
  mPieceDatas = current.mPuzzleObjectDatas;
  if (!mStageRules || !mPieceDatas || !mBoardParameterData) throw std::logic_error("The stage is not loaded");
  // Holds pointers into the rows of mPieceDatas, so it is rebuilt whenever that data is set. Kinds
  // without a valid row stay null, and DataOf throws for them.
  mPuzzleObjectDataArray = {};
  for (const auto& data : mPieceDatas->mDatas) {
    if (data.isValidData) mPuzzleObjectDataArray[data.Kind] = &data;
  }

  ResetPlay();
  mMoveNum = mStageRules->MoveLimit + (current.mPuzzleStage ? current.mPuzzleStage->offsetturnnum : 0);
  // Step1 already draws colours for random tiles, so it needs weights. The counters are still
  // empty here, which makes Remaining give 0 and the assist treat each goal as met.
  InitPORatio();
  CreateBoard_Step1();
  mCounters.InitCondtions(*mStageRules);
  // Again, now that the assist can see the goals.
  InitPORatio();
  CreateBoard_Step2();
  InitFennickPower();
}

const PuzzleObject::PuzzleObjectData& PuzzleGame::DataOf(PO_KIND kind) const {
  if (const auto* data = mPuzzleObjectDataArray[kind]) return *data;
  throw std::runtime_error(fmt::format("The piece data has no row for {}", EnumName(kind)));
}

void PuzzleGame::ResetPlay() {
  // The member list is emptied before the loop, so nothing that ReleasePiece does to it can upset
  // the iteration.
  for (PuzzleObject* piece : std::exchange(mPObjList, {})) {
    piece->mDestroyed = true;
    ReleasePiece(*piece);
  }
  mPresenter->ClearBoard();
  mLinks.Clear();
  mCounters = {};
  mPuzzleInvokers.clear();
  mSPSpawnDatas.clear();
  mSPSpawnDicts.clear();
  mLastMagnetSpawnPoint = nullptr;
  ClearComplimentPar();
  ResetTurnState();

  mScore = mEventPoint = mEventPointBonus = mEventPointsBooked = 0;
  mMoveNumDisplayAddNum = mEventPointDisplayAddNums = 0;
  mContinueNum = mShuffleCount_Organic = mRemineMoveClinchedWin = mRemindMoveNumBonusCounter = 0;
  mScoreUpBoosterValue = mPuzzleFennickChargeBoosterValue = 1;
  mClinchedWin = mClearBonusDoing = mLastPuzzleSkip = mShuffleLose = false;
  IsPause = mAfterWinExitRequest = mStoryFollowsWin = mIsBoughtBonus = mScoreShortNoticed = false;
}

// Whatever the last play may have been in the middle of.
void PuzzleGame::ResetTurnState() {
  mPOStopTimer = mInputSpanTime = mSafeTimerSPMixEffect = mRemindMoveNumBonusAnimWaitTime = 0;
  mSPMixEffectCounter = mTravellingLights = mOldMoveNum = 0;
  mShuffling = mFennickPowerDoing = mComplimentEffecting = mUseBoosterShuffle = mAfterBoosterExecute = false;
  mLastCanMakeBarrier = true;
}

void PuzzleGame::InitPORatio() {
  auto weights = FillPORatioTbl;
  OrvoEngineManager& assist = OrvoEngineManager::Instance();
  const std::optional<PO_KIND> favored =
      assist.mNo1Enable && assist.mNo1Executing ? ChooseFavoredColor() : std::nullopt;
  // Set after the choice, since ChooseFavoredColor reads the old flag to decide whether to keep
  // its earlier colour.
  assist.mNo1TargetPODeciceded = favored.has_value();
  if (favored) {
    assist.mNo1TargetPOKind = *favored;
    weights[static_cast<int>(*favored)] = static_cast<float>(assist.mNo1Ratio);
  }

  mSpawnTable.SetColors(std::span(weights).first(ColorCount(*mStageRules)));
  for (const auto& rule : mSPSpawnDatas) {
    const bool isWeighted = rule.SpawnKind == PO_SPAWN_KIND::RATIO && rule.SpawnRatio >= 1;
    if (isWeighted && !IsSpawnedOut(rule)) mSpawnTable.Add(rule.Kind, static_cast<float>(rule.SpawnRatio));
  }
}

// A colour that no goal asks for; failing that, one whose goal is met; failing that, any.
std::optional<PO_KIND> PuzzleGame::ChooseFavoredColor() const {
  const int colors = ColorCount(*mStageRules);
  KindList excluded;
  KindList open;
  for (const auto& condition : mStageRules->mClearConditions) {
    const PO_KIND kind = PuzzleUtil::GetPOKindFromPOConditionKinds(condition.ConditionKind).front();
    if (!PuzzleUtil::IsColorPOKind(kind)) continue;
    excluded.push_back(kind);
    if (mCounters.Remaining(condition.ConditionKind) > 0) open.push_back(kind);
  }
  // When the goals cover the whole palette, the met ones are freed: with 4 colours, 4 colour goals
  // and 2 of them open, the other 2 may be favoured. With all 4 open no colour would be left, so
  // none is excluded.
  if (std::ssize(excluded) >= colors) excluded = open.size() < excluded.size() ? open : KindList();
  const auto isFree = [&](PO_KIND color) { return std::ranges::find(excluded, color) == excluded.end(); };

  const OrvoEngineManager& assist = OrvoEngineManager::Instance();
  // An earlier choice is kept while it is still free, so setting the weights again neither
  // switches colour nor draws a number without need.
  if (assist.mNo1TargetPODeciceded && isFree(assist.mNo1TargetPOKind)) return assist.mNo1TargetPOKind;
  // A random start, then once round the table: with 5 colours and a start of 3 the order is 3, 4,
  // 0, 1, 2, and the first free colour wins.
  const int start = PuzzleUtil::Random(0, colors);
  for (int i = 0; i < colors; ++i) {
    const PO_KIND color = FillPOTbl[(start + i) % colors];
    if (isFree(color)) return color;
  }
  return std::nullopt;
}

void PuzzleGame::InitSPSpawnPORatio() {
  // A copy, so the boxes added below do not reach the stage's record. ResetPlay clears both the
  // list and the dictionary, so this has to run after it.
  mSPSpawnDatas = mStageRules->mSPSpawnDatas;
  if (GameMain::Instance().mPuzzlePresentCarnivalValidStage) AddPresentBoxes(mSPSpawnDatas, mStageRules->Colornum);
  for (const auto& rule : mSPSpawnDatas) mSPSpawnDicts[rule.Kind] = rule;
  InitPORatio();
}

// The background, and the pieces that the record names.
void PuzzleGame::CreateBoard_Step1() {
  mBoard.Reset(PuzzleBoardUtil::CreateBgObjs(*mBoardParameterData));
  mGravityLines = CreateGravityLine(mBoard);
  mPresenter->DrawBoard();

  const std::vector<Tile>& tiles = PuzzleObjectExchangeDatas::Current().TileExchangeArray;
  for (const PuzzleBgObject& bg : mBoard.Background()) {
    const auto indexes = mBoardParameterData->GetTileObject(bg.mBoardPos.x, bg.mBoardPos.y);
    for (const auto& [index, layer] : {std::pair(indexes.mObjectTileExchangeIndex, PO_LAYER::NORMAL),
                                       std::pair(indexes.mOverlayExchangeIndex, PO_LAYER::OVERLAY)}) {
      if (index >= 0 && index < std::ssize(tiles)) ExchangeBoardInfoProcess(tiles[index], bg.mBoardPos, layer);
    }
  }
  // Counts from zero again, so pieces that CreatePuzzleObject has already added are not counted
  // twice.
  mCounters.CheckPONum(mPObjList);
}

void PuzzleGame::ExchangeBoardInfoProcess(const Tile& tile, Vector2Int cell, PO_LAYER layer) {
  PuzzleBgObject& bg = *mBoard.GetPuzzleBgObject(cell);
  // A keep-out places no piece but marks the cell: on the normal layer it stops the first fill, on
  // the overlay layer it clears mCanMakePO.
  if (tile.ExchangeKind == Tile::EXCHANGE_KIND::KEEPOUT) {
    (layer == PO_LAYER::NORMAL ? bg.mIsInitialFill : bg.mCanMakePO) = false;
    return;
  }
  const KindMap* byColor = KindsByColor(tile.ExchangeKind);
  const PO_KIND kind = byColor ? byColor->at(mSpawnTable.GetRandomPOKind(true)) : tile.Kind;
  // A piece that does not fit is passed over without an error, and the cell's flag then stays as
  // it was.
  if (!mBoard.IsPlacable(cell, layer, DataOf(kind).mSize)) return;
  const PuzzleObject& piece = CreatePuzzleObject(kind, tile.Form, cell, layer);
  if (kind == PO_KIND::DANDELION || piece.IsBubbleMaker()) bg.mCanMakePO = false;
}

// Random colours in the cells that are left, such that there is a move.
void PuzzleGame::CreateBoard_Step2() {
  for (const PuzzleBgObject& bg : mBoard.Background()) {
    if (!bg.mIsInitialFill || !mBoard.IsPlacable(bg.mBoardPos, PO_LAYER::NORMAL)) continue;
    CreatePuzzleObject(mSpawnTable.GetRandomPOKind(true), PO_FORM::NORMAL, bg.mBoardPos, PO_LAYER::NORMAL);
  }
  // The links have to match the new pieces before CheckShuffle runs, and are refreshed again once
  // a shuffle has rearranged them.
  RefreshLinks();

  // Nothing has begun to fall yet. Should the shuffle fail, the first turn tries again.
  mIsAllStop = true;
  if (CheckShuffle()) {
    Shuffle(true, false, {});
    RefreshLinks();
  }
  ClearStopFlag();

  CheckTutorialConditions();
  CheckTutorialPOs();
  CheckTutorialConditionsFinal();
}

void PuzzleGame::InitFennickPower() {
  constexpr auto kTutorial = Define::TutorialFlag::Id::PUZZLE_FENNICK;
  const GameMain::StaticData& current = GameMain::Statics();
  // One of these is enough: the tutorial is requested now, the stage is a test play, the tutorial
  // flag is on, or the tutorial stage is cleared by day. The request lists are read here, so this
  // follows the tutorial checks that end Step2.
  mFennickPowerEnable = std::ranges::count(mSequenceTutorialRequests, kTutorial) ||
                        std::ranges::count(mTutorialRequests, kTutorial) || current.StageEditorTestPlay ||
                        TheSave().mPlayer->TutorialFlag.IsOn(kTutorial) ||
                        TheSave().mStages->GetPuzzleStageSave(kBirdTutorialStageId, TimeZone::Day)->IsClear();
  mPresenter->FennickGaugeEnable(mFennickPowerEnable);

  const bool isEarlyStage = current.mPuzzleTimeZone == TimeZone::Day && current.mStage &&
                            current.mStage->displayid <= kLastHalfGaugeDisplayId;
  mFennickPower = mFennickPowerEnable && isEarlyStage ? FENNICKPOWER_THR / 2 : 0;
}

PuzzleObject& PuzzleGame::CreatePuzzleObject(PO_KIND kind, PO_FORM form, Vector2Int pos, PO_LAYER layer,
                                             float birthDelay) {
  // The pool, the board and mPObjList refer to pieces by address, so mPieceStore must not move its
  // elements as it grows.
  if (mPuzzleObjectPool.empty()) mPuzzleObjectPool.push_back(&mPieceStore.emplace_back(*this));
  PuzzleObject& piece = *mPuzzleObjectPool.back();
  mPuzzleObjectPool.pop_back();

  // A piece from the pool may have been used before, so Init has to come before the board and the
  // presenter get it. Placement is not tested here; the callers in Step1 and Step2 ask IsPlacable
  // first.
  piece.Init(kind, form, pos, layer, birthDelay);
  mBoard.PutPuzzleObject(piece, pos, layer);
  if (!IsSkipping()) mPresenter->CreatePuzzleObjectGO(piece);
  if (birthDelay > 0) piece.SetDisplay(false);
  mPObjList.push_back(&piece);
  mCounters.AddToBoard(piece);
  return piece;
}

// The piece leaves the board at once but stays in mPObjList, so a loop over that list is not
// upset. Until it is released, mDestroyed keeps it out of CheckPONum.
void PuzzleGame::DestroyPuzzleObject(PuzzleObject& piece) {
  piece.mDestroyed = true;
  mBoard.RemovePuzzleObject(piece.mBoardPos, piece.mLayer);
}

}  // namespace jorvel
