// The two states of a booster from the bar, and the bonuses before a play and after a continue.
#include "game/flow/game_main.h"
#include "game/puzzle/flow/stage_bonuses.h"
#include "game/puzzle/puzzle_game.h"
#include "game/puzzle/puzzle_util.h"

namespace jorvel {

using Define::Item::BoosterId;

void PuzzleGame::OnBoosterUIOpen(BoosterId booster, Define::Item::Id item) {
  // Assigning a whole new choice also clears the confirmation and the target of the booster
  // before. It must be in place before the state changes, since the selection reads it.
  mBooster = {.mUseBoosterId = booster, .mUseBoosterItemId = item};
  mScripts.OnBoosterPicked(booster);
  LeavePlay(STATE::BOOSTER_SELECT);
}

void PuzzleGame::OnBoosterUIClose(BoosterId, bool use) {
  Stir();
  // After a confirmation the bar's closing must change nothing, as EnterBoosterWait closes the bar
  // itself.
  if (mState != STATE::BOOSTER_SELECT || mBooster.mUseBoosterDecide) return;
  if (use && !mBooster.NeedsTarget()) {
    mBooster.mUseBoosterDecide = true;
  } else {
    // Reached when the player backs out, and also when the bar closes before a booster that needs
    // a target has one.
    ResumePlay();
  }
}

void PuzzleGame::StateBoosterSelect() {
  // A confirmation only sets a flag, whether it comes from the bar or from a tap, and this is
  // where it takes effect.
  mBooster.mUseBoosterDecide ? ChangeState(STATE::BOOSTER_WAIT) : UpdateBoosterSelect();
}

void PuzzleGame::UpdateBoosterSelect() {
  const GameMain& main = GameMain::Instance();
  if (!main.mTouchDownTrg) return;
  if (const auto cell = mPresenter->CellAt(main.mTouchPos)) SelectBoosterTarget(*cell);
}

void PuzzleGame::SelectBoosterTarget(Vector2Int cell) {
  Stir();
  if (mState != STATE::BOOSTER_SELECT || mBooster.mUseBoosterDecide) return;
  if (!mBooster.NeedsTarget()) {
    // A tap on a cell without background leaves the booster unconfirmed, and the player can tap
    // again.
    mBooster.mUseBoosterDecide = mBoard.GetPuzzleBgObject(cell) != nullptr;
    return;
  }
  // An overlay covers the piece in the same cell, so it is the target if there is one.
  const PuzzleObject* piece = mBoard.GetUpperOverlayPuzzleObject(cell);
  if (!piece) piece = mBoard.GetPuzzleObject(cell);
  // The scripts are asked last, and so only about a piece that is at rest and can be crushed.
  if (!piece || !piece->IsStay() || !piece->Data().isSPCrushable || !mScripts.PassBoosterTarget(*piece)) return;
  mBooster.mUseBoosterDecide = true;
  mBooster.mUseBoosterTargetPO = piece;
}

void PuzzleGame::EnterBoosterWait() {
  // Paid before the routine starts, so the blast never runs ahead of the charge.
  Boosters::Spend(mBooster);
  mPresenter->UpdateDisplayBoosterIcons(false);
  mPresenter->CloseNowBoosterUI(true);
  StartRoutine([this]() -> Task<> {
    co_await Boosters::BoosterExecute(*this, mBooster);
    mAfterBoosterExecute = true;
    mBooster.mUseBoosterDecide = false;
    // The blast may destroy the target, so the pointer is dropped before play goes on.
    mBooster.mUseBoosterTargetPO = nullptr;
    mUseBoosterShuffle = mBooster.mUseBoosterId == BoosterId::BoosterShuffle;
    mUseBoosterShuffle ? LeavePlay(STATE::SHUFFLE) : ResumePlay();
  });
}

void PuzzleGame::RunStartBonuses(Done finished) {
  StartRoutine([this, finished]() -> Task<> {
    // Asked first because the answer decides how the next step hands out its boosters.
    const bool doubleUp = co_await StageBonuses::PreBoosterDoubleUpCheckCoroutine(*this);
    co_await StageBonuses::PreBoosterCoroutine(*this, doubleUp);
    co_await StageBonuses::BoostRushBonusCoroutine(*this);
    co_await StageBonuses::MovieBonusCoroutine(*this);
    finished();
  });
}

void PuzzleGame::ContinueMovePlus(int continueCount, Done finished) {
  const int moves = PuzzleUtil::GetContinuePlusNum(continueCount);
  // The moves are added at the effect's gain moment, not at the call, so the counter changes in
  // step with what is shown.
  mPresenter->GetMoveNumEffect(moves, Bind(this, [this, moves] { AddMoveNum(moves); }), std::move(finished));
}

Task<> PuzzleGame::ImmediatelyItemCoroutine(float wait, Done finished) {
  // The list is emptied before the first wait, so an item bought meanwhile is kept for the next
  // call. Each placement returns how long to wait before the one after it.
  for (const ShopItemDatas::Item& item : std::exchange(mImmediatelyItems, {})) {
    co_await WaitSeconds(StageBonuses::PlaceBoughtItem(*this, item, wait));
  }
  finished();
}

}  // namespace jorvel
