/*
 * Runs a scripted tutorial and decides which of the player's taps get through meanwhile. The kind
 * and state live in PuzzleGame: ForceTap sets a state, opens input and waits; PassTap moves the
 * state on, which wakes ForceTap to close input again. The remaining steps turn the overlay's
 * callbacks into completions that the scripts can await.
 */
#include "game/puzzle/flow/tutorial_scripts.h"

#include "engine/async/timeless_wait.h"
#include "game/puzzle/flow/tutorial_records.h"
#include "game/puzzle/puzzle_game.h"

namespace jorvel {
namespace {

using Cells = std::span<const Vector2Int>;

constexpr float kOpeningPause = 1;
constexpr float kFocusStartScale = 10;
constexpr float kFocusSeconds = 0.5f;
// In real seconds, so that the tap which led to a window does not close it.
constexpr float kShortestReading = 0.5f;

// The tables hold board cells that are compared with a piece's mBoardPos. TapCells hands out spans
// into them, so they must outlive any call.
constexpr Vector2Int ST_FirstTap_TapPOTable[] = {{5, 6}, {6, 6}, {6, 7}, {6, 8}};
constexpr Vector2Int ST_SP_TapPOTable[] = {{4, 5}, {4, 6}, {4, 7}, {5, 5}, {5, 6}, {5, 7}};
constexpr Vector2Int ST_UNITED_TapPOTable[] = {{5, 5}, {5, 6}};
constexpr Vector2Int ST_Fennick_TapPOTable[] = {{4, 5}, {5, 5}, {6, 5}};
constexpr Vector2Int ST_Fennick_TapPOTable2[] = {{5, 4}, {5, 5}};
constexpr Vector2Int ST_WoodBox_TapPOTable[] = {{2, 2}, {3, 2}, {4, 2}, {6, 2}, {7, 2}, {2, 3},
                                                {3, 5}, {4, 5}, {7, 5}, {8, 5}, {8, 3}, {8, 4}};
constexpr Vector2Int ST_Bubble_TapPOTable[] = {{2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {2, 5}, {3, 5}, {4, 5},
                                               {5, 5}, {6, 5}, {7, 5}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}};

// Empty when the script asks for no cell in that state.
Cells TapCells(STutorialKind kind, int state) {
  // The bird script is the one with cells for a second tap, so it is tested before the line that
  // empties every state but the first.
  if (kind == STutorialKind::FENNICK && state == TutorialScripts::kSecondTap) return ST_Fennick_TapPOTable2;
  if (state != TutorialScripts::kFirstTap) return {};
  switch (kind) {
    case STutorialKind::FirstTap: return ST_FirstTap_TapPOTable;
    case STutorialKind::SP: return ST_SP_TapPOTable;
    case STutorialKind::UNITED: return ST_UNITED_TapPOTable;
    case STutorialKind::FENNICK: return ST_Fennick_TapPOTable;
    case STutorialKind::WOODBOX: return ST_WoodBox_TapPOTable;
    case STutorialKind::DOLL: return {&TutorialScripts::ST_Doll_TapPOPos, 1};
    case STutorialKind::BUBBLE: return ST_Bubble_TapPOTable;
    default: return {};
  }
}

// This tap is tied to a piece, not to a cell, so TapCells is empty for it and it needs a test of
// its own.
bool AsksForOwnSpecial(const PuzzleGame& game) {
  return game.mSTutorialKind == STutorialKind::SP && game.mSTutorialState == TutorialScripts::kSecondTap;
}

bool AsksForTap(const PuzzleGame& game) {
  return AsksForOwnSpecial(game) || !TapCells(game.mSTutorialKind, game.mSTutorialState).empty();
}

}  // namespace

Task<> TutorialScripts::Run(STutorialKind kind) {
  // Set before the opening pause, so that the tap rules already hold during it.
  mGame.mSTutorialKind = kind;
  mGame.mSTutorialState = kFirstTap;
  if (kind == STutorialKind::PUZZLEITEM) Overlay().ButtonDisableFilterActive(true);
  co_await WaitSeconds(kOpeningPause);
  co_await Script(kind);
  // Reached as well when a script ends early. With the kind back to None, PassTap lets every tap
  // through.
  ClearOverlay();
  mGame.mSTutorialKind = STutorialKind::None;
}

bool TutorialScripts::AwaitsTap() const { return mGame.mCanInput && AsksForTap(mGame); }

// No cells means no restriction. The player's own special is matched by identity, other pieces by
// where they stand.
bool TutorialScripts::Allows(const PuzzleObject& piece) const {
  if (AsksForOwnSpecial(mGame)) return &piece == mSTutorialPO;
  const Cells cells = TapCells(mGame.mSTutorialKind, mGame.mSTutorialState);
  return cells.empty() || std::ranges::count(cells, piece.mBoardPos) > 0;
}

// A refused tap leaves the state alone. An accepted one takes it from 0 to 1, or from 2 to 3,
// where no cell is asked for.
bool TutorialScripts::PassTap(const PuzzleObject& piece) {
  if (!AsksForTap(mGame)) return true;
  if (!Allows(piece)) return false;
  // Kept from the first tap, so that Allows can recognise the same piece at the second.
  if (mGame.mSTutorialKind == STutorialKind::SP) mSTutorialPO = &piece;
  ++mGame.mSTutorialState;
  return true;
}

// Moves on from kAwaitingIcon alone, and for the point crush alone; other picks change nothing.
void TutorialScripts::OnBoosterPicked(Define::Item::BoosterId booster) {
  const bool awaited = mGame.mSTutorialKind == STutorialKind::POINTCRASH && mGame.mSTutorialState == kAwaitingIcon;
  if (awaited && booster == Define::Item::BoosterId::BoosterPointCrush) mGame.mSTutorialState = kIconTapped;
}

bool TutorialScripts::PassBoosterTarget(const PuzzleObject& piece) {
  if (mGame.mSTutorialKind != STutorialKind::POINTCRASH) return true;
  // The target is read only in kAwaitingTarget, so the script must set it before it enters that
  // state.
  if (mGame.mSTutorialState != kAwaitingTarget || piece.mBoardPos != mPointCrushTutorialTargetPO->mBoardPos) {
    return false;
  }
  mGame.mSTutorialState = kTargetTapped;
  mGame.Presenter().BoosterUISetTutorialFlag(false);
  return true;
}

TutorialOverlay& TutorialScripts::Overlay() const { return mGame.Presenter().Overlay(); }

// Scaling waits until the circle is shown. `spot` comes by value because the coroutine keeps it
// across its waits; MoveCircle does not suspend and can take a reference.
Task<> TutorialScripts::FocusCircle(Spot spot, float scale) {
  Completion<> shown, scaled;
  Overlay().DisplayTutorialCircle(spot, kFocusStartScale, shown);
  co_await shown;
  Overlay().ScaleAnimationTutorialCircle(scale, kFocusSeconds, scaled);
  co_await scaled;
}

Task<> TutorialScripts::FocusBox(Spot spot, Vector2 scale) {
  Completion<> shown, scaled;
  Overlay().DisplayTutorialBox(spot, kFocusStartScale, shown);
  co_await shown;
  Overlay().ScaleAnimationTutorialBox(scale, kFocusSeconds, scaled);
  co_await scaled;
}

// Hands back the completion without awaiting it, so a script can start other steps alongside or
// ignore the end.
Completion<> TutorialScripts::MoveCircle(const Spot& spot, float scale) {
  const Completion<> moved;
  Overlay().MoveTutorialCircle(spot, scale, kFocusSeconds, moved);
  return moved;
}

Completion<> TutorialScripts::ShowCursor(const Spot& spot) {
  const Completion<> shown;
  Overlay().DisplayTutorialCursor(spot, shown);
  return shown;
}

Completion<> TutorialScripts::OpenWindow(const Speech& speech) {
  const Completion<> opened;
  Overlay().SetTutorialWindow(speech, opened);
  return opened;
}

Task<> TutorialScripts::AwaitReading(int step) {
  TutorialRecords::SendTutorialLog(step);
  // Taps in this time are not listened for, as TapWait starts after it. Real time is used so that
  // a time scale of 0 does not hold it up.
  co_await WaitRealSeconds(kShortestReading);
  Completion<> tapped;
  Overlay().TapWait(tapped);
  co_await tapped;
}

Task<> TutorialScripts::Tell(Speech speech, int step) {
  // The opening is not awaited, so the reading time already runs while the window scales up.
  OpenWindow(speech);
  co_await AwaitReading(step);
  Overlay().DestroyTutorialWindow();
}

// Input opens last, after the window, the cursor and the sound, so an early tap cannot skip the
// prompt.
Task<bool> TutorialScripts::AskForTap(Speech speech, Vector2 cursor, int step) {
  co_await OpenWindow(speech);
  co_await ShowCursor({.offset = cursor});
  TutorialRecords::SendTutorialLog(step);
  Prompt();
  co_return co_await ForceTap(kFirstTap);
}

Task<bool> TutorialScripts::ForceTap(int state) {
  // Set before input opens, or a quick tap would be judged by the previous state.
  mGame.mSTutorialState = state;
  mGame.mCanInput = true;
  // Ends on the accepted tap, or when nothing fits. The second test waits for a settled board,
  // since moving pieces may still bring one that fits.
  co_await WaitUntilTimeless([&] { return mGame.mSTutorialState != state || (mGame.IsSettled() && !HasPieceToTap()); });
  mGame.mCanInput = false;
  Overlay().DestroyTutorialCursor();
  Overlay().DestroyTutorialWindow();
  // True when a tap moved the state, for example from 0 to 1; false when the wait ended for want
  // of a piece.
  co_return mGame.mSTutorialState != state;
}

// With no move left there is nothing to tap, whatever the board holds. Otherwise a piece must both
// pass Allows and be clickable.
bool TutorialScripts::HasPieceToTap() const {
  return mGame.mMoveNum >= 1 && std::ranges::any_of(mGame.Board().GetPuzzleObjects(), [&](const PuzzleObject* piece) {
           return Allows(*piece) && mGame.Board().IsClickableOverlay(piece->mBoardPos);
         });
}

void TutorialScripts::Prompt() { mGame.Presenter().PlaySound(AddressableKeyEnum::JV_SE_042); }

void TutorialScripts::ClearOverlay() {
  Overlay().DestroyTutorialCursor();
  Overlay().DestroyTutorialCircle();
  Overlay().DestroyTutorialBox();
  Overlay().DestroyTutorialArrows();
  Overlay().DestroyTutorialWindow();
}

}  // namespace jorvel
