// The states after the play: the win with its bonus and result, the continue, the loss, and the ways out.
#include "engine/async/completion.h"
#include "game/flow/game_main.h"
#include "game/master/stages/stage_datas.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"

namespace jorvel {

using namespace Define::Puzzle;
using Define::City::TimeZone;

namespace {

// The first continue is explained only to a player who is no further than this.
constexpr int kContinueTutorialLastStageId = 1002030;
// The limit is inclusive: a stage with display id 90 can still bring the explanation, one with 91
// cannot.
constexpr int kContinueTutorialLastDisplayId = 90;
constexpr float kBoughtItemsWait = 1;

bool IsCleared(int stageId, TimeZone timeZone) {
  return TheSave().mStages->GetPuzzleStageSave(stageId, timeZone)->IsClear();
}

// True once in a player's life, at most.
bool TakeContinueTutorial() {
  // A reference into the save, so On() below changes the player's own flags and not a copy.
  BitFlag& shown = TheSave().mPlayer->TutorialFlag;
  if (shown.IsOn(Define::TutorialFlag::Id::CONTINUE) || IsCleared(kContinueTutorialLastStageId, TimeZone::Day) ||
      GameMain::Statics().mStage->displayid > kContinueTutorialLastDisplayId) {
    return false;
  }
  // Marked and saved before the popup opens, so a quit while it is showing does not bring the
  // explanation back.
  shown.On(Define::TutorialFlag::Id::CONTINUE);
  UserDataManager::Instance().Save();
  return true;
}

// What a win shows on the way to the next stage. A stage cleared before shows nothing.
std::optional<PuzzlePresenter::Progress> ProgressOfWin(const WinParamter& win) {
  const GameMain::StaticData& current = GameMain::Statics();
  // The mode is asked before firstclear, so a win in it yields a progress whatever firstclear
  // says. With a stagenumber of 5 the effect gets a clear count of 4.
  if (GameMain::Instance().PuzzleJorvelMode()) {
    // The clear count before this win, which is booked already.
    return {{.timeZone = current.mPuzzleTimeZone, .jorvelMode = true, .jorvelClearCount = win.stagenumber - 1}};
  }
  if (!win.firstclear) return std::nullopt;
  return {{.stageId = win.stageid, .timeZone = current.mPuzzleTimeZone}};
}

}  // namespace

// Runs again each step until the board has settled and no compliment is playing or requested.
// CheckCompliment() goes first, so that a request it leaves is seen by the test in the same call.
void PuzzleGame::StateWin() {
  CheckCompliment();
  if (!IsSettled() || mComplimentEffecting || mComplimentRequest != COMPLIMENT::NONE) return;
  mPresenter->StopBGM(0.5f);
  // WAIT is set before the effect receives its way on to WIN_FENNICKPOWER. Set afterwards, it
  // could override an effect that finishes at once.
  ChangeState(STATE::WAIT);
  mPresenter->PartnerWinAnime();
  mPresenter->PlayWinEffect(GoTo(STATE::WIN_FENNICKPOWER));
}

// From here to the result nothing may wait for a frame, since the player can have it all run within one.
void PuzzleGame::EnterWinFennickPower() {
  // AddCrushNum() and AddMakeSPNum() hand this flag to the counters, so it has to be set before
  // the first piece of the bonus changes or is crushed.
  mClearBonusDoing = true;
  mPresenter->SetScreenButton(Bind(this, [this] { SkipBonus(); }));
  // The argument tells whether the birds' power ran. The win goes on the same way in both cases,
  // so it is ignored.
  const auto goOn = [this](bool) {
    mPresenter->FennickGaugeWinAnime();
    ChangeState(STATE::WIN_SPPOWAIT);
  };
  CheckFennickPower() ? FennickPower(goOn) : goOn(false);
}

// Skipping does not cut the bonus short: the pieces stay in mPObjList and the rules play on to the
// end, only without the views and the flying effects. The score therefore still comes from the
// same steps.
void PuzzleGame::SkipBonus() {
  if (!IsInBonus()) return;
  GameMain::Instance().PuzzleSkip = true;
  puzzleLog().bonus_skip = true;
  for (PuzzleObject* piece : mPObjList) piece->DetachGO();
}

// Specials go off one by one until none is left and the board rests. Only then are moves
// converted, and the stripes made from them bring the state back here.
void PuzzleGame::StateWinSPPOWait(float deltaTime) {
  if (RemindSPPOWait(deltaTime)) ChangeState(STATE::WIN_BONUS);
}

// The bonus ends when no move is left, or when the board rests without a coloured piece to
// convert. If there is no such piece but the board still moves, the pass has a wait of zero, so
// StateWinBonus() ends it on its next update and the specials are checked again.
void PuzzleGame::EnterWinBonus() {
  if (!RemindMoveNumBonusWaitStart()) return;
  mPresenter->MoveNumBonusAnimStop();
  // The bonus is over, so a tap on the screen must no longer reach SkipBonus().
  mPresenter->SetScreenButton({});
  // The skip ends here, but its value is kept: EnterResult() uses it to leave out the popup's
  // opening, and sparks that were scheduled earlier check it so that they do not fly over the
  // result.
  mLastPuzzleSkip = std::exchange(GameMain::Instance().PuzzleSkip, false);
  ChangeState(STATE::RESULT);
}

// Waits out one pass. Three converted moves start at 0, 0.15 and 0.3 seconds, and the pass lasts
// 0.45 + 1 + 0.25 = 1.7 seconds.
void PuzzleGame::StateWinBonus(float deltaTime) {
  if (!RemindMoveNumBonusWait(deltaTime)) return;
  mPresenter->MoveNumBonusAnimStop();
  ChangeState(STATE::WIN_SPPOWAIT);
}

void PuzzleGame::EnterResult() {
  mPresenter->SpringDisplay(false);
  mPresenter->EventPointSpringDisplay(false);
  // Must come before ProgressOfWin(), which counts on the win being booked when it takes one off
  // the stage number.
  WinProcess();
  const auto progress = ProgressOfWin(mWinParameter);

  PuzzlePresenter::WinDialog dialog{.result = mWinParameter,
                                    .skipOpening = mLastPuzzleSkip,
                                    .tutorial = mFirstExitTutorialRequest,
                                    .chance = isChanceStage};
  DescribeNextStage(dialog);
  // A forced retry opens no popup, yet the win still gets its WinPostProcess(), as it does with
  // each of the popup's buttons.
  if (mForceRetry) {
    WinPostProcess();
    return ChangeState(STATE::RETRY);
  }

  // After OnPointUp() this WinPostProcess() is the second one for the same win. The same holds for
  // the next and cancel buttons.
  dialog.retry = Bind(this, [this] {
    WinPostProcess();
    mPresenter->StopBGM(1);
    ChangeState(STATE::RETRY);
  });
  // The progress is captured by value, as the button is pressed long after EnterResult() has
  // returned.
  dialog.next = Bind(this, [this, progress] { GoToNextStage(progress); });
  dialog.doubleUp = Bind(this, [this](int points) { OnPointUp(points); });
  dialog.cancel = Bind(this, [this] {
    WinPostProcess();
    ChangeState(STATE::GOTO_MAP);
  });
  mPresenter->ClearScoreDisplays();
  mPresenter->OpenWinPopup(dialog);
}

// In a test play and in the Jorvel mode the dialog keeps its defaults, since the player's next
// stage plays no part there.
void PuzzleGame::DescribeNextStage(PuzzlePresenter::WinDialog& dialog) {
  if (GameMain::Statics().StageEditorTestPlay || GameMain::Instance().PuzzleJorvelMode()) return;
  const std::shared_ptr<Stage> next = TheSave().mPlayer->GetNextStageData();
  // A missing next stage also leads to the map, so the return below is what keeps the later uses
  // of next from a null pointer.
  dialog.gotoMap = mStoryFollowsWin || mWinParameter.gotomap || mAfterWinExitRequest || !next;
  if (dialog.gotoMap) return;
  dialog.nextStageNumber = next->displayid;
  dialog.nextStageStar =
      TheSave().mStages->GetPuzzleStageSave(next->stageid, TheSave().mPlayer->mCurrentTimeZone)->Star();
}

void PuzzleGame::OnPointUp(int points) {
  // The points are stored before WinPostProcess() runs and before the save, so both find them in
  // place.
  mEventPointBonus = points;
  mIsBoughtBonus = true;
  // They are paid for, so they must survive a quit before the popup is left.
  WinPostProcess();
  UserDataManager::Instance().Save();
}

// The steps form a chain: the stage is hidden, then the progress effect plays if there is one,
// then the stage is reloaded. In the Jorvel mode the player's place among the normal stages is not
// moved on.
void PuzzleGame::GoToNextStage(std::optional<PuzzlePresenter::Progress> progress) {
  ++mCountNext;
  WinPostProcess();
  if (!GameMain::Instance().PuzzleJorvelMode()) TheSave().mPlayer->SetNextStage();

  const Done reload = Bind(this, [this] {
    // EnterRetry() sets this flag and also ends in RELOADSTAGE, so the flag is what tells a new
    // stage from a repeated one.
    mRetryFlag = false;
    ChangeState(STATE::RELOADSTAGE);
  });
  HideStage(
      Bind(this, [this, progress, reload] { progress ? mPresenter->PlayProgressEffect(*progress, reload) : reload(); }),
      false);
}

void PuzzleGame::EnterContinueConfirm() {
  mPresenter->PartnerLoseAnime();
  // Leaves before the popup and before TakeContinueTutorial(), so a forced retry does not use up
  // the explanation.
  if (mForceRetry) return ChangeState(STATE::LOSE);

  const auto bought = [this](std::vector<ShopItemDatas::Item> items) {
    // Kept until PlayContinue() starts ImmediatelyItemCoroutine(). The count is raised here, so
    // the popup was opened with the number of earlier continues, while ContinueMovePlus() gets the
    // number including this one.
    mImmediatelyItems = std::move(items);
    ++mContinueNum;
    UserDataManager::Instance().Save();
    ChangeState(STATE::CONTINUE);
  };
  const auto declined = [this] {
    ClearBoostRushCount();
    ChangeState(STATE::LOSE);
  };
  // Asked once and kept, because asking also marks the explanation as shown.
  const bool tutorial = TakeContinueTutorial();
  mPresenter->ClearScoreDisplays();
  mPresenter->OpenContinuePopup(mContinueNum, tutorial, Bind(this, bought), Bind(this, declined));
}

void PuzzleGame::EnterContinue() {
  mPresenter->PartnerWaitAnime(false, true);
  mPresenter->FennickGaugeNormalAnime();
  StartRoutine(PlayContinue());
}

// Nothing is given until the effect signals the gain. Moves and items are then handed out side by
// side, and play resumes only when both are done and the effect has ended.
Task<> PuzzleGame::PlayContinue() {
  Completion<> gain, shown, movesGiven, itemsGiven;
  // An effect that ends without its event still gives what was paid for.
  mPresenter->PlayContinueEffect(gain, [gain, shown] {
    gain.Set();
    shown.Set();
  });
  co_await gain;
  ContinueMovePlus(mContinueNum, movesGiven);
  StartRoutine(ImmediatelyItemCoroutine(kBoughtItemsWait, itemsGiven));
  co_await WhenAll(shown, movesGiven, itemsGiven);

  UserDataManager::Instance().Save();
  ResumePlay();
}

void PuzzleGame::EnterLose() {
  // The loss is processed before the maintenance check, so it counts even when the player is sent
  // to the title.
  LoseProcess(mShuffleLose ? RESULT::SHUFFLELOSE : RESULT::LOSE);
  if (!StopForMaintenance()) ChangeState(STATE::RETRY);
}

void PuzzleGame::EnterRetry() {
  mPresenter->PartnerWaitAnime(false, true);
  mPresenter->FennickGaugeNormalAnime();
  mRetryFlag = true;
  // Checked here as well, since a retry after a win arrives without passing EnterLose().
  if (!StopForMaintenance()) HideStage(GoTo(STATE::RELOADSTAGE), true);
}

// On true the state is already WAIT and the popup leads only to the title, so the caller must not
// change the state again.
bool PuzzleGame::StopForMaintenance() {
  if (!GameMain::Instance().RequestMaintenancePopup) return false;
  ChangeState(STATE::WAIT);
  mPresenter->OpenMaintenancePopup(Bind(this, [this] { mPresenter->LeaveFor(PuzzlePresenter::Destination::Title); }));
  return true;
}

void PuzzleGame::EnterGotoMap() {
  UserDataManager::Instance().Save();
  mPresenter->LeaveFor(PuzzlePresenter::Destination::City);
}

}  // namespace jorvel
