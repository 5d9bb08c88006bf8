// Runs a stage, from its loading to the way back to the city: the board, the rules, and the state machine around them.
// It owns no picture and plays no sound; all that goes through its `PuzzlePresenter`. See docs/puzzle.md.
//
// The rules advance only in `StepModel`, and draw only from `PuzzleUtil`'s generator, so a seed and the same taps at
// the same steps give the same play.
#pragma once

#include <deque>
#include <functional>
#include <limits>

#include "game/core/define/flags.h"
#include "game/core/scene/component_ex.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/master/stages/puzzle_object_exchange_datas.h"
#include "game/master/stages/puzzle_stage_data.h"
#include "game/puzzle/board/puzzle_links.h"
#include "game/puzzle/board/spawn_table.h"
#include "game/puzzle/flow/boosters.h"
#include "game/puzzle/flow/play_stopwatch.h"
#include "game/puzzle/flow/tutorial_scripts.h"
#include "game/puzzle/pieces/puzzle_object.h"
#include "game/puzzle/puzzle_log.h"
#include "game/puzzle/puzzle_presenter.h"
#include "game/puzzle/rules/mission_hooks.h"
#include "game/puzzle/rules/play_counters.h"

namespace jorvel {

class SpriteAtlas;
struct PresentCarnivalData;

namespace ActionLog {
struct PuzzleOutcome;
}

// One blast, as the area operations pass it to each piece that they reach.
struct Blast {
  int trigger = 0;
  // A piece takes one hit for each crush number and cell.
  int crush = 0;
  // The piece that it comes from, which it spares.
  const PuzzleObject* source = nullptr;
  // Until a hit takes effect, and from then until pieces may fall into the cell.
  float delay = 0;
  float fallWait = 0;
};

class PuzzleGame : public Types::ComponentEx {
 public:
  enum class STATE {
    INIT,
    RELOADSTAGE,
    CREATESTAGE,
    STARTSTAGE,
    NORMAL,
    SHUFFLE,
    FENNICKPOWER,
    BOOSTER_SELECT,
    BOOSTER_WAIT,
    TUTORIAL,
    SEQUENCE_TUTORIAL,
    SEQUENCE_TUTORIAL_PIECE,
    WIN,
    WIN_FENNICKPOWER,
    WIN_SPPOWAIT,
    WIN_BONUS,
    CONTINUE_CONFIRM,
    LOSE,
    RESULT,
    CONTINUE,
    RETRY,
    GOTO_MAP,
    WAIT,
  };

  using COMPLIMENT = Compliment;
  using STutorialKind = jorvel::STutorialKind;
  using Done = Callback<>;
  using WinParamter = jorvel::WinParamter;

  // Hands over the bytes at an address, or nothing.
  using RecordSource = std::function<void(const std::string&, const std::function<void(std::optional<ByteSpan>)>&)>;

  struct ConditionProgress {
    int atStart = 0;
    int remaining = 0;
  };

  struct ConditionNum {
    // Those crushed so far; for a goal that asks for all of its kind, those still on the board.
    int remainnum = 0;
    PuzzleStageData::ClearConditionData data;
  };

  // What a mirror ball turns its colour into when it is combined with a stripe or a bomb.
  struct MirrorBallMix {
    PO_KIND color{};
    std::span<const PO_KIND> kinds;
    // Each also gets a stripe.
    bool bonus = false;
    float delay = 0;
    float afterDelay = 0;
    AddressableKeyEnum sound{};
  };

  static constexpr float kModelStep = 1 / Define::Puzzle::TARGET_FRAMERATE;
  static constexpr double kNoMoment = std::numeric_limits<double>::infinity();
  // What a stripe takes from one cell to the next.
  static constexpr float MISSILE_ADDTIME = 0.0385653f;
  static constexpr float SP_INPUT_SPAN = 0.5f;
  static constexpr float GRAVITYEFFECT_SPAN = 3;
  static constexpr std::array<Vector2Int, 3> ST_Fennick_FKPOTable{{{3, 7}, {5, 5}, {7, 7}}};

  // That of the current play.
  static PuzzleLog& puzzleLog();

  PuzzlePresenter& Presenter() const { return *mPresenter; }
  void SetPresenter(std::shared_ptr<PuzzlePresenter> presenter) { mPresenter = std::move(presenter); }

  PuzzleBoard& Board() { return mBoard; }
  const PuzzleBoard& Board() const { return mBoard; }
  const PuzzleLinks& Links() const { return mLinks; }
  const SpawnTable& Spawns() const { return mSpawnTable; }
  const PlayCounters& Counters() const { return mCounters; }
  MissionHooks& Hooks() { return mHooks; }
  // In the order of their making.
  const PieceList& Pieces() const { return mPObjList; }
  // The rules of the stage that was built last.
  const PuzzleStageData& StageRules() const { return *mStageRules; }
  const PuzzleObject::PuzzleObjectData& DataOf(PO_KIND kind) const;

  // ---- The state machine: rules/puzzle_game_states.cpp, rules/puzzle_game_ending.cpp

  // The state's work, and then the pieces and the delayed actions. A frame takes one such step, or all that are left of
  // a bonus that is being skipped. A bot may call it itself, as long as no routine is waiting for frames.
  void StepModel(float deltaTime = kModelStep);
  STATE State() const { return mState; }
  void ChangeState(STATE state);
  bool IsLoading() const { return mLoading || mStageLoading || (mLoadingOk && mState == STATE::INIT); }
  bool IsPuzzlePlaying() const { return !IsLoading() && mState == STATE::NORMAL; }
  // 1 before the play, 2 in it, 3 after it.
  int GetPuzzleStateForActionLog() const;
  // The rest of the bonus runs unseen within one frame.
  void SkipBonus();
  bool IsSkipping() const;

  // Runs the action after that much puzzle time. Those due in one step run newest first; building a stage drops all.
  void AddPuzzleInvoke(float delay, std::function<void()> action);
  Task<> FrameInvokeCoroutine(int frames, Done action);

  // ---- Building: rules/puzzle_game_build.cpp

  // Builds the loaded stage and brings it onto the screen.
  Task<> CreateStage(Done finished, bool retry);
  // The rules' share of that, at once: a fresh play of `GameMain`'s stage on `mBoardParameterData`.
  void BuildBoard();
  // Gives the refill the stage's special spawns. Until then it deals colours only.
  void InitSPSpawnPORatio();
  // The piece must fit: ask `PuzzleBoard::IsPlacable`.
  PuzzleObject& CreatePuzzleObject(PO_KIND kind, PO_FORM form, Vector2Int pos, PO_LAYER layer, float birthDelay = 0);
  void DestroyPuzzleObject(PuzzleObject& piece);

  // ---- The pieces' step and the refill: rules/puzzle_game_fall.cpp

  // Every piece is at rest, and has been for a moment.
  bool IsAllStop() const { return mIsAllStop; }
  bool IsAllStayState() const { return mIsAllStayState; }
  // At rest, with the links up to date.
  bool IsSettled() const { return mIsAllStop && !mBoard.mBoardDirty; }
  void ClearStopFlag() { mIsAllStop = mIsAllStopTrg = false; }
  // Searches both kinds of link now, and counts the pieces.
  void RefreshLinks(bool show = true);
  void PlaySE_Bound();

  // ---- Taps: rules/puzzle_game_tap.cpp

  // The start of a new action at that cell, with numbers of its own.
  static PuzzleObject::CrushInfo NewCause(Vector2Int cell, CRUSHREASON reason);
  void OnClickPuzzleObject(PuzzleObject& piece);
  void ClickPuzzleObject(Vector2Int cell, PO_LAYER layer = PO_LAYER::NORMAL);
  void DecMoveNum(int moves);
  // A combination is playing, and the board takes no taps.
  bool IsExistSPMixEffect() const { return mSPMixEffectCounter > 0; }
  void IncSPMixEffectCounter() { ++mSPMixEffectCounter; }
  void DecSPMixEffectCounter() { mSPMixEffectCounter = std::max(mSPMixEffectCounter - 1, 0); }
  void RefuseTapsFor(float seconds);

  // ---- Blasts: rules/puzzle_game_blasts.cpp

  // The four cells beside `cell`, hit by the crush of a piece of that kind.
  void CrushSide(const Blast& blast, Vector2Int cell, PO_KIND kind);
  void CrushOverlay(const Blast& blast, Vector2Int cell);
  // One cell. A cage takes the hit alone.
  void CrushSPEffect(const Blast& blast, Vector2Int cell);
  // A row or a column, outward from `cell`.
  void CrushSP_StripeH(const Blast& blast, Vector2Int cell, float addTime = MISSILE_ADDTIME);
  void CrushSP_StripeV(const Blast& blast, Vector2Int cell, float addTime = MISSILE_ADDTIME);
  // The square around the blast's source.
  void CrushSP_Bomb(const Blast& blast, int distance);
  void CrushSP_ColorAll(const Blast& blast, PO_KIND kind, bool mirrorBallEffect);
  // The colour of the mirror ball that is the blast's source.
  void CrushSP_RirivoBall(const Blast& blast);
  void CrushSPMix_StripexStripe(const Blast& blast, Vector2Int cell);
  void CrushSPMix_BombxStripe(const Blast& blast, Vector2Int cell);
  void CrushSP_RirivoBallxOther(const PuzzleObject& ball, const MirrorBallMix& mix);
  // The whole board, in a wave from `start`.
  void CrushSP_RirivoBallxRirivoBall(const Blast& blast, Vector2Int start);
  // Pushes the pictures of the pieces around a cell outward.
  void SetSpringBomb(Vector2Int cell, int distance, float speed);

  // ---- Birds and bubble makers: rules/puzzle_game_gimmicks.cpp

  void AddFennickPower(float adder);
  bool CheckFennickPower() const;
  // Reports false when no piece could take the bird form.
  void FennickPower(Callback<bool> finished);
  // Sends birds from a piece in the bird form. False when they have nothing to fly at.
  bool CrushSP_Fennick(const PuzzleObject& bird, int count, float delay);
  bool IsCanMakeBubbleMaker() const;
  // On a random cell where `freeLayers` are empty. Null when there is none.
  PuzzleObject* MakeRandomPlacePO(PO_KIND kind, PO_LAYER layer, std::span<const PO_LAYER> freeLayers, float delay);

  // ---- The shuffle: rules/puzzle_game_shuffle.cpp

  // True when the board has no move.
  bool CheckShuffle() const { return !mShuffling && !mLinks.HasMove(); }
  // Gives the free colour pieces new colours until there is a move. Reports false when that fails, or pieces are
  // moving.
  void Shuffle(bool immediate, bool notice, Callback<bool> finished, std::optional<AddressableKeyEnum> sound = {});

  // ---- Score and counts: rules/puzzle_game_score.cpp

  void AddMoveNum(int adder) { mMoveNum = std::max(mMoveNum + adder, 0); }
  void AddScore(int adder);
  void AddCrushNum(PO_KIND kind, PO_FORM form, int adder);
  // An `organic` special was made by play, and not by a booster.
  void AddMakeSPNum(PO_KIND kind, PO_FORM form, int adder, bool organic);
  bool IsNeedDandeLionSeed() const { return mCounters.mDandeLionNeedNum > 0; }
  void AddDandeLionSeed(int adder);
  void AddEventPoint(int adder) { mEventPoint += adder; }
  // The last win's carnival points: the boxes', with the first play's bonus or, once bought, the boost's.
  int EventPointsOfWin() const { return mEventPoint + mEventPointBonus; }
  // What the present carnival multiplies a box's points by on this stage.
  float EventPointRate() const;
  bool HasGoal(PO_CONDITION_KIND goal) const;
  // Whether crushed pieces of the kind fly to a goal that is still open.
  bool IsInhaled(PO_KIND kind) const;
  // Each keeps a change off the HUD for that long, while something flies to its counter.
  void AddMoveNumDisplayAddNums(int adder, float seconds);
  void AddEventPointDisplayAddNums(int adder, float seconds);
  void AddConditionKindDisplayAddNums(PO_KIND kind, int adder, float seconds);

  // ---- Loading: flow/puzzle_game_loading.cpp

  // `force` looks the player's stage up again. When the stage cannot be loaded, `finished` is not called: the player
  // is told so, and taken back to the city.
  Task<> LoadStageData(Done finished, bool force);
  Task<> LoadEventPointSprites(Done finished);
  // When the game state ends.
  void Unload();

  // ---- The pause, and what an outside driver may ask: flow/puzzle_game_session.cpp

  void OnPause(bool pause);
  void OnResumePopup(bool pause) { OnPause(pause); }
  void OnClickPauseRetry() { GiveUp(STATE::RETRY); }
  void OnClickPauseMap() { GiveUp(STATE::GOTO_MAP); }
  void SetPuzzleTimeScale(Define::Puzzle::TIMESCALE scale);
  void HideStage(Done finished, bool retry);
  void ClearBoostRushCount();

  // Every play is followed by another of the same stage, with no dialog between them.
  void ForceRetry(bool on) { mForceRetry = on; }
  std::vector<ConditionNum> GetClearConditionNums() const;
  bool CanClickTimingForEvaluation() const;
  // Whether a tap would crush a group. The piece may be null.
  bool CanCrushPOForEvaluation(const PuzzleObject* piece) const;
  bool CanCrushPOForEvaluation(int x, int y) const { return CanCrushPOForEvaluation(mBoard.GetPuzzleObject({x, y})); }
  bool CanCrushFlowerForEvaluation(const PuzzleObject* piece) const;
  bool CanCrushFlowerForEvaluation(int x, int y) const {
    return CanCrushFlowerForEvaluation(mBoard.GetPuzzleObject({x, y}));
  }
  const TutorialScripts& Scripts() const { return mScripts; }

  // ---- The booster bar: flow/puzzle_game_boosters.cpp

  void OnBoosterUIOpen(Define::Item::BoosterId booster, Define::Item::Id item);
  void OnBoosterUIClose(Define::Item::BoosterId booster, bool use);
  // What a touch on that cell does while a booster waits for its target.
  void SelectBoosterTarget(Vector2Int cell);

  // ---- Winning and losing: flow/puzzle_game_outcome.cpp

  bool CheckWin() const;
  // Tells the player once a play why the goals met are not yet a win.
  void CheckScoreShort();
  bool CheckLose() const { return mMoveNum < 1; }
  bool CheckPinch() const { return mMoveNum <= Define::Puzzle::PINCH_MOVENUM; }
  int CalStarNum(int score) const;
  // Summed over the goals, and as a percentage.
  ConditionProgress GetConditionProgressNum() const;
  float GetConditionProgress() const;
  // Praises a large chain once the board rests.
  void CheckCompliment();
  bool IsPraising() const { return mComplimentEffecting || mComplimentRequest != COMPLIMENT::NONE; }

  // ---- What the HUD and the flow read, and set

  std::shared_ptr<const BoardParameterData> mBoardParameterData;
  // Where stage and board records come from, if not from the assets.
  RecordSource mRecordSource;
  // The game state sets it, to let the start-up go on.
  bool mLoadingOk = false;
  bool mLoading = false;
  bool mStageLoading = false;
  bool IsPause = false;
  bool mCanInput = false;
  bool mForceRetry = false;
  bool isChanceStage = false;

  int mMoveNum = 0;
  int mScore = 0;
  int mEventPoint = 0;
  // The HUD shows the moves plus the first, and the event points less the second.
  int mMoveNumDisplayAddNum = 0;
  int mEventPointDisplayAddNums = 0;
  // The HUD clears it when it has redrawn the goals.
  bool mClearConditionDisplayChangeRequest = false;
  float mScoreUpBoosterValue = 1;

  float mFennickPower = 0;
  bool mFennickPowerEnable = false;
  float mPuzzleFennickChargeBoosterValue = 1;

  // The goals were met, with that many moves left.
  bool mClinchedWin = false;
  int mRemineMoveClinchedWin = 0;
  int mContinueNum = 0;
  // Those that no booster asked for.
  int mShuffleCount_Organic = 0;
  WinParamter mWinParameter;

  // The scripted tutorial that is running, and how far it is: see `TutorialScripts`.
  STutorialKind mSTutorialKind = STutorialKind::None;
  int mSTutorialState = 0;

  // The present carnival's art; null on a stage that does not count for it.
  std::shared_ptr<SpriteAtlas> mEventAtlas;
  std::shared_ptr<Sprite> mPointIconSprite;
  std::shared_ptr<Sprite> mBox1Sprite;
  std::shared_ptr<Sprite> mBox2Sprite;
  std::shared_ptr<Sprite> mBox3Sprite;

 private:
  struct PuzzleInvoker {
    float delaytime = 0;
    std::function<void()> action;
  };
  struct RefillPlan;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // rules/puzzle_game_states.cpp
  // Between a frame's step and the next, whether the model would change nothing seen or heard but at a timed moment:
  // the pieces rest, nothing is on its way, and the state waits for the player or for what it has set off.
  bool IsIdle() const;
  // In scaled time, the start of the step that shows the next timed moment of an idle model (the hint, the gravity
  // lights); kNoMoment when none is due.
  double NextMoment() const;
  void RestWhileIdle();
  // Called by what acts on the model from outside a step, which may come after this frame's update.
  void Stir();
  Task<> WakeAtMoments();
  void UpdateTimers(float deltaTime);
  void RunState(float deltaTime);
  void EnterState();
  void UpdatePuzzleInvokers(float deltaTime);
  // A callback that changes the state, for as long as the game exists.
  Done GoTo(STATE state);
  // Taps are taken again, or no longer.
  void ResumePlay();
  void LeavePlay(STATE state);
  void StateInit();
  void EnterReloadStage();
  void EnterCreateStage();
  Task<> OfferStage();
  void EnterStartStage();
  void BeginPlay();
  void StateNormal(float deltaTime);
  void PlayTurn(float deltaTime);
  bool StartWaitingTutorial();
  void ClinchWin();
  void TurnProcess();
  void UpdateAppeal(float deltaTime);
  void UpdateGravityEffect(float deltaTime, bool force);
  void MakeGravityEffects();
  void StateShuffle();

  // rules/puzzle_game_ending.cpp
  bool IsInBonus() const { return mState >= STATE::WIN_FENNICKPOWER && mState <= STATE::WIN_BONUS; }
  void StateWin();
  void EnterWinFennickPower();
  void StateWinSPPOWait(float deltaTime);
  void EnterWinBonus();
  void StateWinBonus(float deltaTime);
  void EnterResult();
  void DescribeNextStage(PuzzlePresenter::WinDialog& dialog);
  void OnPointUp(int points);
  void GoToNextStage(std::optional<PuzzlePresenter::Progress> progress);
  void EnterContinueConfirm();
  void EnterContinue();
  Task<> PlayContinue();
  void EnterLose();
  void EnterRetry();
  bool StopForMaintenance();
  void EnterGotoMap();

  // rules/puzzle_game_move_bonus.cpp
  void RemindSPPOWaitStart() { mRemindSPPOWaitTime = 0; }
  bool RemindSPPOWait(float deltaTime);
  bool RemindMoveNumBonusWaitStart();
  bool RemindMoveNumBonusWait(float deltaTime);
  void MakeMoveNumBonusEffect(Vector3 target, float delay, bool countEffect);

  // rules/puzzle_game_build.cpp
  void StartAssist();
  void ResetPlay();
  void ResetTurnState();
  void InitPORatio();
  std::optional<PO_KIND> ChooseFavoredColor() const;
  void CreateBoard_Step1();
  void CreateBoard_Step2();
  void ExchangeBoardInfoProcess(const PuzzleObjectExchangeDatas::PuzzleObjectExchangeData& tile, Vector2Int cell,
                                PO_LAYER layer);
  void InitFennickPower();
  void ReportStageBuilt();

  // rules/puzzle_game_fall.cpp
  void UpdatePuzzleObjects(float deltaTime);
  void UpdatePuzzleObject(float deltaTime);
  void UpdatePuzzleObjectGO();
  void ReleasePiece(PuzzleObject& piece);
  void FillPuzzleObjectCheck();
  RefillPlan PlanRefill() const;
  void IgnoreKindsAtTheirLimit(RefillPlan& plan) const;
  int CountTowardLimit(PO_KIND kind) const;
  bool IsSpawnedOut(const PuzzleStageData::SPSpawnData& rule) const;
  PO_KIND ChooseSpawn(const PuzzleBgObject& point, RefillPlan& plan) const;
  void Spawn(const PuzzleBgObject& point, RefillPlan& plan);

  // rules/puzzle_game_tap.cpp
  bool AcceptsTap(const PuzzleObject& piece) const;
  bool MakeSPPOFromPO(PuzzleObject& tapped, const PieceList& link);
  bool CollectFlower(PuzzleObject& tapped, const PieceList& link);
  void CrushPOLink(PuzzleObject& tapped, const PieceList& link);
  bool MakeSPMix(PuzzleObject& tapped, const PieceList& link);
  void FireSpecial(PuzzleObject& special, bool textEffect);
  void Wobble(PuzzleObject& piece);
  void SpendMove();

  // rules/puzzle_game_blasts.cpp
  void RequestCrushSide(const Blast& blast, Vector2Int cell, PO_KIND kind);
  void CrushLine(const Blast& blast, Vector2Int cell, Vector2Int step, float addTime);
  void ShowMirrorBallHit(const PuzzleObject* ball, const PuzzleObject& target, float delay);

  // rules/puzzle_game_gimmicks.cpp
  PieceList ChooseFennickPOs() const;
  // How long it takes until they have changed; nothing when no piece qualifies.
  std::optional<float> MakeFennickPOs(int count, float delay);
  void UpdateBubbleMaker();

  // rules/puzzle_game_shuffle.cpp
  PieceList ShuffledPieces() const;
  bool RecolorUntilMove(const PieceList& pieces);

  // flow/puzzle_game_loading.cpp
  Task<> StartUp();
  Task<> LoadSharedAssets();
  Task<> SoundsLoadAsync();
  void StartLog();
  Task<bool> LoadStage(bool force);
  Task<bool> LoadStageRecords();
  Task<> ReportLoadFailure();
  void TakeEventSprites(const PresentCarnivalData& carnival);

  // flow/puzzle_game_session.cpp
  void PlayStageBGM();
  void RestoreTimeScale();
  void GiveUp(STATE next);

  // flow/puzzle_game_boosters.cpp
  // The double-up offer, the pre-game boosters, the boost rush and the video bonus.
  void RunStartBonuses(Done finished);
  void StateBoosterSelect();
  void UpdateBoosterSelect();
  void EnterBoosterWait();
  void ContinueMovePlus(int continueCount, Done finished);
  Task<> ImmediatelyItemCoroutine(float wait, Done finished);

  // flow/puzzle_game_tutorials.cpp
  void CheckTutorialConditions();
  void CheckTutorialPOs();
  void CheckTutorialConditionsFinal();
  bool CheckTutorial_PointCrush();
  // False when a scripted tutorial wants another piece. A tap that it wants moves the script on.
  bool PassTutorialTapGate(PuzzleObject& piece);
  void EnterTutorial();
  Task<> ClosePictureTutorials();
  void EnterSequenceTutorial();
  Task<> StartSequenceTutorial(Define::TutorialFlag::Id id);
  void EnterSequenceTutorialPiece();
  Task<> StartPieceSequenceTutorial(Define::Puzzle::TUTORIAL_KIND kind);

  // flow/puzzle_game_outcome.cpp
  void ClearComplimentPar();
  void CheckOrvoEngineNo1();
  void PlayProcess();
  void BookClinchedWin();
  void WinProcess();
  // Adds to the save what of them it does not hold yet. Nothing is saved here.
  void BookEventPoints();
  // Acts once a win, however often it is called.
  void WinPostProcess();
  void LoseProcess(Define::Puzzle::RESULT result);
  ActionLog::PuzzleOutcome Outcome(Define::Puzzle::RESULT result) const;

  std::shared_ptr<PuzzlePresenter> mPresenter = std::make_shared<PuzzlePresenter>();

  // At rest the model keeps stepping in each frame that runs, and in those stepped on waking, but keeps none busy; a
  // routine wakes the game for each timed moment.
  bool mResting = false;
  bool mWasIdle = false;
  double mNextMoment = kNoMoment;
  double mWakingAt = kNoMoment;
  Routine mMomentWake;

  STATE mState = STATE::INIT;
  // The state's first dispatch.
  bool IsChangeStateTrg = false;
  bool mStateChange = false;
  std::vector<PuzzleInvoker> mPuzzleInvokers;
  bool mStagePlayPopupRequest = false;
  bool mRetryFlag = false;

  std::shared_ptr<const PuzzleStageData> mStageRules;
  std::shared_ptr<const PuzzleObjectDatas> mPieceDatas;
  Define::Puzzle::ByKind<const PuzzleObject::PuzzleObjectData*> mPuzzleObjectDataArray{};

  PuzzleBoard mBoard;
  PuzzleLinks mLinks{mBoard};
  PlayCounters mCounters;
  MissionHooks mHooks;
  // Every piece that was ever made, those in play, and those free for reuse.
  std::deque<PuzzleObject> mPieceStore;
  PieceList mPObjList;
  PieceList mPuzzleObjectPool;

  SpawnTable mSpawnTable;
  OrderedMap<PO_KIND, PuzzleStageData::SPSpawnData> mSPSpawnDicts;
  std::vector<PuzzleStageData::SPSpawnData> mSPSpawnDatas;
  // The spawn point that made the last flower.
  const PuzzleBgObject* mLastMagnetSpawnPoint = nullptr;

  float mPOStopTimer = 0;
  bool mIsAllStop = false;
  // It came to rest in this step.
  bool mIsAllStopTrg = false;
  bool mIsAllStayState = false;
  bool mShuffleStarted = false;
  bool mShuffling = false;
  bool mShuffleLose = false;
  int mOldMoveNum = 0;
  bool mLastCanMakeBarrier = true;
  bool mFennickPowerDoing = false;

  float mInputSpanTime = 0;
  int mSPMixEffectCounter = 0;
  float mSafeTimerSPMixEffect = 0;
  float mAppealTimer = 6;
  float mBoundSoundTimer = 0;
  std::vector<GravityLine> mGravityLines;
  int mTravellingLights = 0;
  // Told by each light as it goes dark; kept, since the lights come again and again.
  Callback<> mLightArrived;
  float mGravityEffectTimer = GRAVITYEFFECT_SPAN;

  // The bonus at the end.
  bool mClearBonusDoing = false;
  bool mLastPuzzleSkip = false;
  int mRemindMoveNumBonusCounter = 0;
  float mRemindSPPOWaitTime = 0;
  float mRemindMoveNumBonusWaitTime = 0;
  float mRemindMoveNumBonusAnimWaitTime = 0;

  // Praise: what was crushed since the board last rested, how much of it for a goal, and the strongest combination.
  int mComplimentPONumCounter = 0;
  int mComplimentClearPONumCounter = 0;
  PO_SPMIXKIND mComplimentSPMIXKind{};
  COMPLIMENT mComplimentRequest = COMPLIMENT::NONE;
  bool mComplimentEffecting = false;

  // Boosters.
  BoosterChoice mBooster;
  bool mUseBoosterShuffle = false;
  bool mAfterBoosterExecute = false;
  std::vector<ShopItemDatas::Item> mImmediatelyItems;

  // Tutorials.
  std::vector<Define::TutorialFlag::Id> mTutorialRequests;
  std::vector<Define::TutorialFlag::Id> mSequenceTutorialRequests;
  std::vector<Define::Puzzle::TUTORIAL_KIND> mPieceTutorialRequests;
  std::vector<Define::Puzzle::TUTORIAL_KIND> mPieceSequenceTutorialRequests;
  TutorialScripts mScripts{*this};
  bool mNeedCheckPointCrushTutorialCheck = false;
  bool mFirstExitTutorialRequest = false;

  // The result.
  bool mAfterWinExitRequest = false;
  // An unread story follows the stage won, and was reserved for the city.
  bool mStoryFollowsWin = false;
  bool mScoreShortNoticed = false;
  // Over the boxes' points of the last win.
  int mEventPointBonus = 0;
  bool mIsBoughtBonus = false;
  // Of `EventPointsOfWin`, those that the save holds.
  int mEventPointsBooked = 0;
  // The last win has not been through `WinPostProcess`.
  bool mEventPointsOwed = false;
  int mCountNext = 0;
  // The special mode's stage after this one; 0 until it is drawn.
  int mJorvelNextStageID = 0;
  PlayStopwatch mPlayTimeStopwatch;
};

}  // namespace jorvel
