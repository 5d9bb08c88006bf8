// The nine scripts. Their positions suit the boards of the stages that they run on; the five-digit numbers are their
// steps in the action log.
#include "engine/async/timeless_wait.h"
#include "game/core/time/date_time_util.h"
#include "game/puzzle/flow/tutorial_records.h"
#include "game/puzzle/flow/tutorial_scripts.h"
#include "game/puzzle/puzzle_game.h"
#include "game/save/items/item.h"
#include "game/save/user_data.h"

namespace jorvel {

using enum TutorialOverlay::FaceType;
using Anchor = TutorialOverlay::Anchor;
using Side = TutorialOverlay::Side;
using TutorialRecords::SendTutorialLog;

namespace {

// The piece in the circle. The cursor's fingertip is its own origin, so that it goes on the piece's centre: a place
// below it would point at the piece underneath.
constexpr TutorialOverlay::Spot kOnCircle{Anchor::Circle, {0, 0}};
// A tap that has not filled the bird gauge by then never will.
constexpr float kLongestGaugeWait = 3;

// Both set the scale outright and do not nest: one Thaw() ends however many freezes came before
// it. Each freeze below is lifted before its script reaches a point where it may return early, so
// that no early end leaves time at 0.
void Freeze() { Time::SetTimeScale(0); }
void Thaw() { Time::SetTimeScale(1); }

TutorialOverlay::Spot At(float x, float y) { return {.offset = {x, y}}; }
// Only the piece's address is kept. It stays valid because the game owns its pieces, but a piece
// that is destroyed may come back as another, and the spot would then follow that one.
TutorialOverlay::Spot On(const PuzzleObject& piece) { return {.anchor = Anchor::Piece, .piece = &piece}; }

// A window that a tap closes, and one that also dims the board.
TutorialOverlay::Speech Remark(TutorialOverlay::FaceType face, float y, std::string_view key) {
  return {.face = face, .y = y, .wordingKey = key, .arrow = true};
}
TutorialOverlay::Speech Summary(std::string_view key, float y = 0) {
  return {.face = TW_SIDE, .y = y, .wordingKey = key, .arrow = true, .filter = true};
}

}  // namespace

// A kind without a case gives a default-built task and no error, so a new script has to be given
// its case here before it can run.
Task<> TutorialScripts::Script(STutorialKind kind) {
  switch (kind) {
    case STutorialKind::FirstTap: return ST_FirstTap();
    case STutorialKind::SP: return ST_SP();
    case STutorialKind::UNITED: return ST_United();
    case STutorialKind::FENNICK: return ST_Fennick();
    case STutorialKind::WOODBOX: return ST_WoodBox();
    case STutorialKind::PUZZLEITEM: return ST_PuzzleItem();
    case STutorialKind::POINTCRASH: return ST_PointCrash();
    case STutorialKind::DOLL: return ST_Doll();
    case STutorialKind::BUBBLE: return ST_Bubble();
    default: return {};
  }
}

// The opening window is read with time stopped, for 3 seconds at most. Time has to run again
// before the forced tap, whose result plays out on the board during the waits that follow.
Task<> TutorialScripts::ST_FirstTap() {
  Freeze();
  co_await OpenWindow({TW_NORMAL, 0, "TUTORIAL_PUZZLE_NEW1_00", true, true});
  SendTutorialLog(10010);
  Completion<> read;
  Overlay().TapOrTimeWait(3, read);
  co_await read;
  Overlay().DestroyTutorialWindow();
  Thaw();

  co_await FocusCircle(At(76, -33), 1.6f);
  co_await ShowCursor(At(80, -50));
  // Not awaited, unlike the first window: the step is logged and the tap asked for without waiting
  // on it.
  OpenWindow({TW_SIDE, 250, "TUTORIAL_PUZZLE_NEW1_01"});
  SendTutorialLog(10011);
  Prompt();
  if (!co_await ForceTap(kFirstTap)) co_return;
  Overlay().DestroyTutorialCircle();
  co_await WaitSeconds(0.5f);

  co_await ExplainGoalsAndMoves();
  co_await Tell(Summary("TUTORIAL_PUZZLE_NEW1_04"), 10014);
}

// One circle serves both halves: it is focused on the goals, moved to the moves counter and
// destroyed at the end. Time is stopped only for the goals. The steps 10012 and 10013 fall between
// the caller's 10011 and 10014, so the call has to stay between those two.
Task<> TutorialScripts::ExplainGoalsAndMoves() {
  Freeze();
  co_await FocusCircle({Anchor::Conditions}, 1.6f);
  Prompt();
  Overlay().SetTutorialCircleArrow(Side::Right, true);
  co_await Tell(Remark(TW_NORMAL, 160, "TUTORIAL_PUZZLE_NEW1_02"), 10012);
  Thaw();
  // The arrow is off while the circle travels, and comes on again once MoveCircle() has finished.
  Overlay().SetTutorialCircleArrow(Side::Right, false);
  co_await WaitRealSeconds(1);

  co_await MoveCircle({Anchor::Moves}, 1.2f);
  Overlay().SetTutorialCircleArrow(Side::Right, true);
  co_await Tell(Remark(TW_NORMAL, 260, "TUTORIAL_PUZZLE_NEW1_03"), 10013);
  Overlay().SetTutorialCircleArrow(Side::Right, false);
  Overlay().DestroyTutorialCircle();
}

Task<> TutorialScripts::ST_SP() {
  co_await FocusCircle(At(-30, -120), 1.6f);
  if (!co_await AskForTap({TW_SIDE, 150, "TUTORIAL_PUZZLE_NEW2_00"}, {-50, -210}, 10020)) co_return;
  co_await WaitSeconds(0.75f);
  // The circle is to find the special where it lands.
  co_await WaitUntil([this] { return mSTutorialPO->mDestroyed || mSTutorialPO->IsStay(); });
  // The wait above ends in either case, so both are told apart here. A destroyed piece may already
  // be another one, and its kind then says nothing about the special. IsSPKind() goes by kind
  // alone: a colour that merely has a special form ends the lesson too.
  if (mSTutorialPO->mDestroyed || !mSTutorialPO->IsSPKind()) co_return;

  co_await MoveCircle(On(*mSTutorialPO), 1);
  co_await ShowCursor(kOnCircle);
  OpenWindow({TW_SIDE, 50, "TUTORIAL_PUZZLE_NEW2_01"});
  SendTutorialLog(10021);
  if (!co_await ForceTap(kSecondTap)) co_return;
  Overlay().DestroyTutorialCircle();
  co_await WaitSeconds(1);

  co_await Tell(Summary("TUTORIAL_PUZZLE_NEW2_02"), 10022);
}

Task<> TutorialScripts::ST_United() {
  co_await FocusCircle(At(0, -90), 1.3f);
  if (!co_await AskForTap({TW_SIDE, 150, "TUTORIAL_PUZZLE_NEW3_00"}, {0, -150}, 10030)) co_return;
  Overlay().DestroyTutorialCircle();
  co_await WaitSeconds(1.75f);

  // No other state looks after the praise meanwhile, so it is checked until it has been shown.
  co_await WaitUntil([this] {
    // Called at each poll and ahead of the test, so that a praise which starts in this poll is
    // already seen by IsPraising(). With the order reversed, the summary could open over it.
    mGame.CheckCompliment();
    return mGame.IsSettled() && !mGame.IsPraising();
  });
  co_await Tell(Summary("TUTORIAL_PUZZLE_NEW3_01"), 10031);
}

Task<> TutorialScripts::ST_Fennick() {
  Freeze();
  co_await FocusCircle({Anchor::FennickGauge}, 1.6f);
  Prompt();
  Overlay().SetTutorialCircleArrow(Side::Left, true);
  co_await Tell(Remark(TW_NORMAL, 160, "TUTORIAL_PUZZLE_NEW4_00"), 10040);
  Thaw();
  Overlay().SetTutorialCircleArrow(Side::Left, false);

  // One short of the threshold, so that the tap asked for next has to add only a single point. It
  // must be set before that tap, as FireBirdPower() gives up on a gauge that stays unfilled.
  mGame.mFennickPower = Define::Puzzle::FENNICKPOWER_THR - 1;
  co_await MoveCircle(At(0, -120), 1.2f);
  co_await ShowCursor(At(0, -150));
  if (!co_await ForceTap(kFirstTap)) co_return;
  Overlay().DestroyTutorialCircle();
  if (!co_await FireBirdPower()) co_return;
  co_await WaitRealSeconds(1);

  co_await FocusCircle(At(0, -120), 1.2f);
  co_await ShowCursor(At(0, -170));
  OpenWindow({TW_NORMAL, 160, "TUTORIAL_PUZZLE_NEW4_01"});
  SendTutorialLog(10041);
  co_await WaitRealSeconds(0.5);
  if (!co_await ForceTap(kSecondTap)) co_return;
  Overlay().DestroyTutorialCircle();
  co_await WaitRealSeconds(1.5);

  co_await Tell(Summary("TUTORIAL_PUZZLE_NEW4_02"), 10042);
}

// Waits for the board to rest, then for the gauge, fires the power and waits for rest again. False
// means that the gauge did not fill in time or that the power reported failure; the caller then
// ends the lesson, as its next step needs the birds.
Task<bool> TutorialScripts::FireBirdPower() {
  const auto isAtRest = [this] { return mGame.IsAllStop(); };
  co_await WaitUntil(isAtRest);
  co_await WhenAny(WaitUntil([this] { return mGame.CheckFennickPower(); }), WaitSeconds(kLongestGaugeWait));
  // WhenAny() also ends when the 3 seconds run out, so the gauge is asked once more to learn which
  // of the two it was.
  if (!mGame.CheckFennickPower()) co_return false;

  Completion<bool> fired;
  mGame.FennickPower(fired);
  if (!co_await fired) co_return false;
  co_await WaitUntil(isAtRest);
  // A falling piece cannot link, so the links are refreshed only after the second wait for rest,
  // and before the player is asked to tap again.
  mGame.RefreshLinks();
  co_return true;
}

Task<> TutorialScripts::ST_WoodBox() {
  co_await FocusBox(At(0, -245), {5.7f, 3.3f});
  if (!co_await AskForTap({TW_SIDE, 70, "TUTORIAL_PUZZLE_NEW5_00"}, {-100, -150}, 10050)) co_return;
  Overlay().DestroyTutorialBox();
  co_await WaitSeconds(1);
  co_await Tell(Summary("TUTORIAL_PUZZLE_NEW5_01"), 10051);
}

Task<> TutorialScripts::ST_Doll() {
  constexpr Vector2Int kFirstDoll{3, 8};
  constexpr Vector2Int kSecondDoll{7, 8};
  const PuzzleObject* doll = mGame.Board().GetPuzzleObject(kFirstDoll);
  // Both cells are looked up before anything is shown, so that a board without either piece ends
  // the lesson with no overlay left behind.
  const PuzzleObject* below = mGame.Board().GetPuzzleObject(ST_Doll_TapPOPos);
  if (!doll || !below) co_return;

  co_await FocusCircle(On(*doll), 1.3f);
  co_await OpenWindow(Remark(TW_SIDE, -225, "TUTORIAL_PUZZLE_NEW7_01"));
  Prompt();
  co_await AwaitReading(10070);
  Overlay().DestroyTutorialWindow();

  co_await MoveCircle(On(*below), 1);
  co_await ShowCursor(kOnCircle);
  SendTutorialLog(10071);
  Prompt();
  if (!co_await ForceTap(kFirstTap)) co_return;
  Overlay().DestroyTutorialCircle();
  co_await WaitSeconds(2);

  // Looked up afresh from the board, since the tap has changed it: the old pointer belongs to the
  // first cell and may by now stand for another piece.
  doll = mGame.Board().GetPuzzleObject(kSecondDoll);
  if (!doll) co_return;
  co_await FocusCircle(On(*doll), 1.3f);
  co_await Tell(Summary("TUTORIAL_PUZZLE_NEW7_02", -225), 10072);
}

Task<> TutorialScripts::ST_Bubble() {
  co_await FocusBox(At(0, -120), {4.2f, 2.6f});
  if (!co_await AskForTap({TW_NORMAL, 150, "TUTORIAL_PUZZLE_NEW8_01"}, {-135, -70}, 10080)) co_return;
  Overlay().DestroyTutorialBox();
  co_await WaitSeconds(1);
  co_await Tell(Summary("TUTORIAL_PUZZLE_NEW8_02", 225), 10081);
}

Task<> TutorialScripts::ST_PuzzleItem() {
  Freeze();
  co_await FocusBox({Anchor::Footer}, {20, 2});
  Prompt();
  Overlay().DisplayTutorialArrowOnPuzzleItems();
  co_await Tell(Remark(TW_NORMAL, -200, "TUTORIAL_PUZZLE_NEW6_00"), 10060);
  Thaw();
  Overlay().DestroyTutorialArrows();
  Overlay().ButtonDisableFilterActive(false);

  co_await TutorialRecords::GrantFirstBoosters(mGame.Presenter());
  co_await WaitRealSeconds(1);
  // The arrows were taken down before the grant, so they have to be put up again for the second
  // remark.
  Overlay().DisplayTutorialArrowOnPuzzleItems();
  co_await Tell(Remark(TW_SIDE, -200, "TUTORIAL_PUZZLE_NEW6_01"), 10061);
}

Task<> TutorialScripts::ST_PointCrash() {
  if (!mPointCrushTutorialTargetPO || mPointCrushTutorialTargetPO->mDestroyed) co_return;
  const Spot target = On(*mPointCrushTutorialTargetPO);
  const Spot icon{Anchor::PointCrushIcon};

  co_await FocusCircle(target, 1);
  Overlay().SetTutorialCircleArrow(Side::Right, true);
  OpenWindow({.face = TW_NORMAL, .y = 200, .wordingKey = "TUTORIAL_POINTCRUSH_00", .above = target.piece});
  co_await AwaitReading(12020);
  Overlay().SetTutorialCircleArrow(Side::Right, false);

  co_await MoveCircle(icon, 1);
  OpenWindow({TW_SIDE, -300, "TUTORIAL_POINTCRUSH_01"});
  // The player is given one to use in the lesson. It goes into the save before the icons are
  // updated, so that the update can take it into account.
  Data::UserData::Instance().mItem->AddItem(Define::Item::Id::FreeUnlimitedBoosterPointCrush, 1,
                                            DateTimeUtil::NowSeconds());
  mGame.Presenter().UpdateDisplayBoosterIcons(true);
  co_await WaitSeconds(2);
  co_await ShowCursor(icon);
  SendTutorialLog(12021);
  // From here the state is a handshake: the script sets what it waits for, and the wait ends when
  // code outside this function answers with kIconTapped. Setting it after the cursor is up keeps
  // an earlier tap from counting as the answer.
  mGame.mSTutorialState = kAwaitingIcon;
  co_await WaitUntilTimeless([this] { return mGame.mSTutorialState == kIconTapped; });
  ClearOverlay();
  co_await WaitSeconds(1);

  co_await FocusCircle(target, 1);
  ShowCursor(target);
  SendTutorialLog(12029);
  mGame.mSTutorialState = kAwaitingTarget;
  // Two ways out: the state moves on, or the game leaves BOOSTER_SELECT. Without the second, a
  // selection that ends without a change of state would keep the script waiting for good.
  co_await WaitUntilTimeless([this] {
    return mGame.mSTutorialState != kAwaitingTarget || mGame.State() != PuzzleGame::STATE::BOOSTER_SELECT;
  });
}

}  // namespace jorvel
