// The frame, the state machine's dispatch, and its states up to the end of play.
#include "engine/async/completion.h"
#include "engine/async/timeless_wait.h"
#include "engine/scene/time.h"
#include "engine/scene/updates.h"
#include "game/flow/game_main.h"
#include "game/puzzle/puzzle_game.h"

namespace jorvel {

using namespace Define::Puzzle;

namespace {

// A combination that never reports its end refuses taps for no longer than this.
constexpr float kLongestSPMix = 20;
// Both are in seconds and feed UpdateAppeal: a board left alone since it stopped gets hints after
// about 6, 9 and 12 seconds.
constexpr float kFirstHintAfter = 6;
constexpr float kHintInterval = 3;

// The first of the largest.
const PieceList* LargestLink(std::span<const PieceList> links, size_t atLeast) {
  // Sizes 3, 5, 5 give the first 5. An empty span gives its end, which is checked before it is
  // read, and the result is null.
  const auto largest = std::ranges::max_element(links, {}, &PieceList::size);
  return largest != links.end() && largest->size() >= atLeast ? &*largest : nullptr;
}

}  // namespace

PuzzleLog& PuzzleGame::puzzleLog() { return GameStatic<PuzzleLog>(); }

// While skipping, the model advances by the fixed step and plays the whole bonus within this one
// call. Otherwise it takes a single step of the frame's time. The loop tests at its end, so there
// is at least one step either way.
void PuzzleGame::Update() {
  GameMain& main = GameMain::Instance();
  main.PuzzleDeltaTime = main.PuzzleSkip ? kModelStep : Time::deltaTime();
  main.PuzzleFrameDeltaMul = main.PuzzleDeltaTime / kReferenceFrame;
  do {
    StepModel(main.PuzzleDeltaTime);
  } while (main.PuzzleSkip && IsInBonus());

  if (!IsLoading()) UpdatePuzzleObjectGO();
  mBoundSoundTimer = std::max(mBoundSoundTimer - Time::deltaTime(), 0.0f);
  RestWhileIdle();
}

// States that are not listed count as busy, so a new state keeps the board updating until it is
// added here. A pending state change is busy too, since its entry has yet to run.
bool PuzzleGame::IsIdle() const {
  if (IsLoading() || IsSkipping() || IsChangeStateTrg) return false;
  switch (mState) {
    case STATE::NORMAL:
    case STATE::BOOSTER_SELECT:
    case STATE::TUTORIAL:
    case STATE::SEQUENCE_TUTORIAL:
    case STATE::SEQUENCE_TUTORIAL_PIECE:
    case STATE::CONTINUE_CONFIRM:
    case STATE::LOSE:
    case STATE::RESULT: break;
    default: return false;
  }
  // A win's bonus has been played out by its result, though the flag stays up for the counts.
  const bool inBonus = mClearBonusDoing && mState != STATE::RESULT;
  return IsSettled() && mIsAllStayState && mPuzzleInvokers.empty() && !IsExistSPMixEffect() && mTravellingLights == 0 &&
         !IsPraising() && !mFennickPowerDoing && !mShuffling && !inBonus;
}

namespace {

constexpr int kNoSteps = std::numeric_limits<int>::max();
// Longer than any timer of the rules at the slowest time scale.
constexpr int kMostStepsAhead = 1 << 16;

// The steps after which a timer that each step lowers by `step` is down to zero, counted as the steps count it.
int StepsToZero(float timer, float step) {
  // A step of zero would never bring the timer down. Otherwise a timer of 0.05 with a step of 0.02
  // goes 0.03, 0.01, -0.01 and gives 3, and a timer already at zero gives 1.
  if (step <= 0) return kNoSteps;
  int steps = 1;
  for (timer -= step; timer > 0; timer -= step) {
    if (++steps > kMostStepsAhead) return kNoSteps;
  }
  return steps;
}

}  // namespace

// The time at which a resting board has something to do: the next hint or, if there are gravity
// lines, the next lights, whichever is sooner. Outside NORMAL neither timer runs, so there is no
// such time.
double PuzzleGame::NextMoment() const {
  if (mState != STATE::NORMAL) return kNoMoment;
  const float step = GameMain::Instance().PuzzleDeltaTime;
  int steps = StepsToZero(mAppealTimer, step);
  if (!mGravityLines.empty()) steps = std::min(steps, StepsToZero(mGravityEffectTimer, step));
  return steps == kNoSteps ? kNoMoment : Time::time() + static_cast<double>(steps) * step;
}

// One frame of idleness more before resting, in which what follows the model (the HUD, the gauge) catches up with its
// last change.
void PuzzleGame::RestWhileIdle() {
  // The exchange yields the last frame's answer while storing this frame's, so resting takes two
  // idle frames in a row.
  const bool wasIdle = std::exchange(mWasIdle, IsIdle());
  const bool rests = wasIdle && mWasIdle;
  if (rests != mResting) {
    mResting = rests;
    rests ? WatchUpdates(*this) : WakeUpdates(*this);
  }
  mNextMoment = rests ? NextMoment() : kNoMoment;
  // The routine's wait ends no sooner than it was told; a moment that has come nearer needs a new one.
  const double halfStep = kModelStep / 2;
  // Half a step of slack keeps rounding in the recomputed moment from restarting the routine. A
  // moment that has moved later needs no restart.
  if (mWakingAt < kNoMoment && mNextMoment < mWakingAt - halfStep) mMomentWake.Stop();
  if (rests && !mMomentWake.IsRunning()) mMomentWake = StartRoutine(WakeAtMoments());
}

// Ends a rest at once, for changes that come from outside the frame, such as a tap or a queued
// action. Clearing mWasIdle makes the board earn its two idle frames anew. It does nothing when
// the board is not resting.
void PuzzleGame::Stir() {
  if (!std::exchange(mResting, false)) return;
  mWasIdle = false;
  mNextMoment = kNoMoment;
  WakeUpdates(*this);
}

// Lives as long as the play, and allocates nothing as it waits for one moment after another.
Task<> PuzzleGame::WakeAtMoments() {
  const auto due = [this] { return mNextMoment < kNoMoment; };
  static_assert(kHeldInPlace<decltype(due)>);
  for (;;) {
    // Set while no moment is being waited for, so that RestWhileIdle does not stop a routine that
    // has nothing to be late for.
    mWakingAt = kNoMoment;
    co_await WaitUntilTimeless(due);
    mWakingAt = mNextMoment;
    co_await WaitSeconds(static_cast<float>(mWakingAt - Time::time()));
  }
}

// Runs the rules in a fixed order: timers, states, pieces, then queued actions. A state change
// made while entering or running a state is taken up in the same step, so a chain of states can
// pass in one step. Pieces and actions wait until the stage is loaded.
void PuzzleGame::StepModel(float deltaTime) {
  UpdateTimers(deltaTime);
  do {
    mStateChange = false;
    // The flag is lowered before the entry runs, so that an entry which changes the state again
    // can raise it. In that case RunState is skipped, and the loop enters the newer state first.
    if (std::exchange(IsChangeStateTrg, false)) EnterState();
    if (!mStateChange) RunState(deltaTime);
  } while (mStateChange);

  if (IsLoading()) return;
  UpdatePuzzleObjects(deltaTime);
  UpdatePuzzleInvokers(deltaTime);
}

void PuzzleGame::UpdateTimers(float deltaTime) {
  mInputSpanTime = std::max(mInputSpanTime - deltaTime, 0.0f);
  // Grows only while a combination is counted as running, and starts from zero for the next. Past
  // the limit the count itself is dropped, which lets AcceptsTap pass again.
  mSafeTimerSPMixEffect = IsExistSPMixEffect() ? mSafeTimerSPMixEffect + deltaTime : 0;
  if (mSafeTimerSPMixEffect > kLongestSPMix) mSPMixEffectCounter = 0;
}

void PuzzleGame::EnterState() {
  switch (mState) {
    case STATE::RELOADSTAGE: return EnterReloadStage();
    case STATE::CREATESTAGE: return EnterCreateStage();
    case STATE::STARTSTAGE: return EnterStartStage();
    case STATE::SHUFFLE: mShuffleStarted = false; return;
    case STATE::BOOSTER_WAIT: return EnterBoosterWait();
    case STATE::TUTORIAL: return EnterTutorial();
    case STATE::SEQUENCE_TUTORIAL: return EnterSequenceTutorial();
    case STATE::SEQUENCE_TUTORIAL_PIECE: return EnterSequenceTutorialPiece();
    case STATE::WIN_FENNICKPOWER: return EnterWinFennickPower();
    case STATE::WIN_SPPOWAIT: return RemindSPPOWaitStart();
    case STATE::WIN_BONUS: return EnterWinBonus();
    case STATE::CONTINUE_CONFIRM: return EnterContinueConfirm();
    case STATE::LOSE: return EnterLose();
    case STATE::RESULT: return EnterResult();
    case STATE::CONTINUE: return EnterContinue();
    case STATE::RETRY: return EnterRetry();
    case STATE::GOTO_MAP: return EnterGotoMap();
    default: return;
  }
}

// The other states wait for a callback to move them on.
void PuzzleGame::RunState(float deltaTime) {
  switch (mState) {
    case STATE::INIT: return StateInit();
    case STATE::NORMAL: return StateNormal(deltaTime);
    case STATE::SHUFFLE: return StateShuffle();
    case STATE::BOOSTER_SELECT: return StateBoosterSelect();
    case STATE::WIN: return StateWin();
    case STATE::WIN_SPPOWAIT: return StateWinSPPOWait(deltaTime);
    case STATE::WIN_BONUS: return StateWinBonus(deltaTime);
    default: return;
  }
}

// Only records the change; StepModel runs the entry. Asking for the current state does nothing, so
// a state cannot be entered again without leaving it first.
void PuzzleGame::ChangeState(STATE state) {
  if (state == mState) return;
  Stir();
  mState = state;
  IsChangeStateTrg = mStateChange = true;
}

PuzzleGame::Done PuzzleGame::GoTo(STATE state) {
  return Bind(this, [this, state] { ChangeState(state); });
}

void PuzzleGame::ResumePlay() {
  mCanInput = true;
  ChangeState(STATE::NORMAL);
}

// Closes input together with the state, as ResumePlay opens it. A state reached through a bare
// ChangeState keeps whatever input setting it finds.
void PuzzleGame::LeavePlay(STATE state) {
  mCanInput = false;
  ChangeState(state);
}

// Depends on the order of STATE: 1 before NORMAL, 2 from NORMAL up to WIN, 3 from WIN on. Moving a
// state within the enum changes what is logged.
int PuzzleGame::GetPuzzleStateForActionLog() const {
  if (mState < STATE::NORMAL) return 1;
  return mState < STATE::WIN ? 2 : 3;
}

bool PuzzleGame::IsSkipping() const { return GameMain::Instance().PuzzleSkip; }

// Wakes a resting board first, as delays are counted down only by the model's steps. A delay of 0
// runs at the next walk, not inside this call.
void PuzzleGame::AddPuzzleInvoke(float delay, std::function<void()> action) {
  Stir();
  mPuzzleInvokers.push_back({delay, std::move(action)});
}

// Walks from the back, so erasing an entry moves only those already visited. Of several actions
// due in the same step, the last added runs first. The second test in the loop guards against an
// action that shortens the list.
void PuzzleGame::UpdatePuzzleInvokers(float deltaTime) {
  // What an action adds lies behind the walk, and waits for the next step.
  for (size_t i = mPuzzleInvokers.size(); i-- > 0 && i < mPuzzleInvokers.size();) {
    mPuzzleInvokers[i].delaytime -= deltaTime;
    if (mPuzzleInvokers[i].delaytime > 0) continue;
    // Taken out and erased before the call, because the action may add to the list and so move its
    // storage.
    const auto action = std::move(mPuzzleInvokers[i].action);
    mPuzzleInvokers.erase(mPuzzleInvokers.begin() + i);
    action();
  }
}

Task<> PuzzleGame::FrameInvokeCoroutine(int frames, Done action) {
  // With no frames to wait, the action follows without any suspension.
  if (frames >= 1) co_await WaitFrames(frames);
  action();
}

void PuzzleGame::StateInit() {
  // Called on each step until the load is over, and moves on only then.
  if (mLoading) return;
  mPresenter->HudUpdateEnable(false);
  // The exchange uses up the request, so the popup is offered for one stage start only.
  mStagePlayPopupRequest = std::exchange(GameMain::Instance().PuzzleNextShowOpenStagePlayPopup, false);
  ChangeState(STATE::CREATESTAGE);
}

void PuzzleGame::EnterReloadStage() {
  mCanInput = false;
  mPresenter->HudUpdateEnable(false);
  const auto loaded = [this] {
    // A forced retry goes straight into the stage, without the popup.
    if (!mForceRetry) mStagePlayPopupRequest = true;
    ChangeState(STATE::CREATESTAGE);
  };
  StartRoutine(LoadStageData(Bind(this, loaded), true));
}

void PuzzleGame::EnterCreateStage() {
  StartRoutine(CreateStage(Bind(this, [this] { StartRoutine(OfferStage()); }), mRetryFlag));
}

// Goes from the built board to the start of play, one wait after another: the fade, the player's
// answer if the popup was requested, then the event sprites. A refusal leaves for the map before
// the sprites are loaded.
Task<> PuzzleGame::OfferStage() {
  mPresenter->HudUpdateEnable(true);
  mPresenter->UpdateDisplayBoosterIcons(false);
  Completion<> faded;
  mPresenter->WaitFade(faded);
  co_await faded;

  if (mStagePlayPopupRequest) {
    // Both answers settle the same completion, and its value tells them apart.
    Completion<bool> plays;
    mPresenter->OpenStagePlayPopup([plays] { plays.Set(true); }, [plays] { plays.Set(false); });
    if (!co_await plays) co_return ChangeState(STATE::GOTO_MAP);
  }
  co_await LoadEventPointSprites({});
  mPresenter->InitialEventPoint();
  mPresenter->EventPointSpringDisplay(true);
  ChangeState(STATE::STARTSTAGE);
}

void PuzzleGame::EnterStartStage() {
  InitSPSpawnPORatio();
  PlayStageBGM();
  // A chain: the start bonuses, then the start effect, then BeginPlay. The state stays STARTSTAGE
  // throughout, until BeginPlay chooses the next one.
  RunStartBonuses(Bind(this, [this] { mPresenter->PlayStartEffect(Bind(this, [this] { BeginPlay(); })); }));
}

void PuzzleGame::BeginPlay() {
  PlayProcess();
  // Forced, so the first lights go out at once instead of after a full span.
  UpdateGravityEffect(0, true);
  if (!StartWaitingTutorial()) ResumePlay();
}

// Picture tutorials go before scripted ones when both wait. The result tells the caller that play
// has been left and that it must not change the state itself.
bool PuzzleGame::StartWaitingTutorial() {
  const bool pictures = !mTutorialRequests.empty() || !mPieceTutorialRequests.empty();
  const bool scripts = !mSequenceTutorialRequests.empty() || !mPieceSequenceTutorialRequests.empty();
  if (pictures || scripts) LeavePlay(pictures ? STATE::TUTORIAL : STATE::SEQUENCE_TUTORIAL);
  return pictures || scripts;
}

// Settled boards get the full turn. While pieces still move, only a win and a compliment are
// looked for, so a win can be taken mid-fall. A board that has stopped but not settled just
// updates its lights.
void PuzzleGame::StateNormal(float deltaTime) {
  if (IsSettled()) return PlayTurn(deltaTime);
  if (!mIsAllStop) {
    if (CheckWin()) return ClinchWin();
    CheckCompliment();
  }
  UpdateGravityEffect(deltaTime, false);
}

// The order decides the outcome. A win is tested before the moves, so a last move that meets the
// goals wins instead of asking to continue. The moves are tested before the shuffle, so a board
// without moves left is not shuffled. A tutorial waits while a compliment is pending.
void PuzzleGame::PlayTurn(float deltaTime) {
  CheckCompliment();
  if (mComplimentRequest == COMPLIMENT::NONE && StartWaitingTutorial()) return;
  if (CheckWin()) return ClinchWin();
  CheckScoreShort();
  if (mMoveNum < 1) return LeavePlay(STATE::CONTINUE_CONFIRM);
  if (CheckShuffle()) {
    // This shuffle comes from the rules, so StateShuffle must count it and leave out the booster's
    // sound.
    mUseBoosterShuffle = false;
    return LeavePlay(STATE::SHUFFLE);
  }

  if (CheckFennickPower()) FennickPower({});
  if (CheckTutorial_PointCrush()) {
    mNeedCheckPointCrushTutorialCheck = false;
    mSequenceTutorialRequests.push_back(Define::TutorialFlag::Id::PUZZLE_POINTCRASH);
    return LeavePlay(STATE::SEQUENCE_TUTORIAL);
  }
  CheckOrvoEngineNo1();
  UpdateAppeal(deltaTime);
  TurnProcess();
  UpdateGravityEffect(deltaTime, false);
}

void PuzzleGame::ClinchWin() {
  mClinchedWin = true;
  // Kept now, since this is the number of moves left at the moment of winning.
  mRemineMoveClinchedWin = mMoveNum;
  BookClinchedWin();
  LeavePlay(STATE::WIN);
}

// Once after each move and each booster.
void PuzzleGame::TurnProcess() {
  // Any change in the number of moves counts, in either direction. The booster flag covers a
  // booster that leaves the number as it was.
  if (!mIsAllStop || (mMoveNum == mOldMoveNum && !mAfterBoosterExecute)) return;
  mAfterBoosterExecute = false;
  mOldMoveNum = mMoveNum;
  UpdateBubbleMaker();
}

// Points an idle player to the best group.
void PuzzleGame::UpdateAppeal(float deltaTime) {
  if (!IsSettled() || IsSkipping()) return;
  // The trigger restarts the longer first wait whenever the board comes to a stop.
  if (mIsAllStopTrg) mAppealTimer = kFirstHintAfter;
  mAppealTimer -= deltaTime;
  if (mAppealTimer > 0) return;
  mAppealTimer = kHintInterval;

  // Groups of ordinary pieces need two to be worth a tap, and special pieces are pointed out only
  // when there is no such group. Even a lone special will do, as it can be fired alone.
  const PieceList* best = LargestLink(mLinks.POLinks(), 2);
  if (!best) best = LargestLink(mLinks.SPMixPOLinks(), 1);
  if (!best) return;
  for (PuzzleObject* piece : *best) {
    if (!piece->mDestroyed && piece->IsStay()) piece->ChangeAppealAnime();
  }
  mPresenter->PlaySound(AddressableKeyEnum::JV_SE_045);
}

void PuzzleGame::UpdateGravityEffect(float deltaTime, bool force) {
  if (mGravityLines.empty() || IsSkipping()) return;
  const bool idle = IsSettled() && mTravellingLights == 0;
  // A board that is not idle, or has lights under way, resets the full span, so the next lights
  // set out a span after the last ones have arrived.
  mGravityEffectTimer = idle ? mGravityEffectTimer - deltaTime : GRAVITYEFFECT_SPAN;
  if (!force && mGravityEffectTimer > 0) return;
  mGravityEffectTimer = GRAVITYEFFECT_SPAN;
  MakeGravityEffects();
}

void PuzzleGame::MakeGravityEffects() {
  // Made once: a resting board sends its lights every few seconds, and should allocate nothing.
  if (!mLightArrived) mLightArrived = Bind(this, [this] { mTravellingLights = std::max(mTravellingLights - 1, 0); });
  for (const GravityLine& line : mGravityLines) {
    // Counted before it is sent, so that an arrival reported at once still finds its light in the
    // count. Three lines raise it by 3, and IsIdle holds off until it is back at 0.
    ++mTravellingLights;
    mPresenter->SendGravityLight(line, mLightArrived);
  }
  mPresenter->PlaySound(AddressableKeyEnum::JV_SE_097);
}

// The booster may ask for it while pieces still move, which is no reason to lose.
void PuzzleGame::StateShuffle() {
  // Called on each step, so the flag keeps a shuffle in progress from being started again.
  if (!mIsAllStop || mShuffleStarted) return;
  mShuffleStarted = true;
  const auto lose = [this] {
    mShuffleLose = true;
    ChangeState(STATE::LOSE);
  };
  const auto shuffled = [this, lose](bool hasMove) {
    // The loss waits for the popup, so the player learns of the failed shuffle before the state
    // changes.
    if (!hasMove) return mPresenter->OpenCantShufflePopup(Bind(this, lose));
    if (!mUseBoosterShuffle) ++mShuffleCount_Organic;
    ResumePlay();
  };
  // Without a sound given here, Shuffle plays its own default.
  Shuffle(false, true, shuffled, mUseBoosterShuffle ? std::optional(AddressableKeyEnum::JV_SE_061) : std::nullopt);
}

}  // namespace jorvel
