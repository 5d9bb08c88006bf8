// The puzzle as a player meets it: the scene starts, loads a drawn board, and runs on the engine's frames.
#pragma once

#include "game/master/stages/stage_datas.h"
#include "game/save/all_records.h"
#include "support/puzzle_test.h"
#include "support/queued_logs.h"

namespace jorvel {

class PuzzleFlowTest : public PuzzleTest {
 protected:
  using KIND = Define::ActionLog::KIND;
  using BoosterId = Define::Item::BoosterId;
  using ItemId = Define::Item::Id;
  using TimeZone = Define::City::TimeZone;

  // Offline, with every tutorial seen.
  PuzzleFlowTest() {
    game().OfflineMode = true;
    player().TutorialFlag.On(-1);
  }

  static Data::User::Item& items() { return *save().mItem; }

  static void ChooseStage(int stageId) {
    GameMain::StaticData& current = GameMain::Statics();
    player().mCurrentStageID = stageId;
    current.mStage = current.mCurrentCityStageDatas->GetStage(stageId);
    current.mPuzzleStage = current.mStage->GetPuzzleStage(TimeZone::Day);
  }

  // Starts a new scene on `stage()` and that board.
  void StartScene(const Drawing& drawing) {
    mGame->sceneObject().Destroy();
    mGame = Make<PuzzleGame>("PuzzleGame");
    mGame->SetPresenter(mShown);
    Serve(drawing);
    mGame->mLoadingOk = true;
  }

  // The same, until the player may move.
  void Enter(const Drawing& drawing) {
    StartScene(drawing);
    AwaitTurn();
  }

  void AwaitTurn() {
    StepFrames(2);
    ASSERT_TRUE(StepUntil([&] { return mGame->CanClickTimingForEvaluation() && mGame->IsSettled(); }))
        << "state " << static_cast<int>(mGame->State());
  }

  int Count(const std::function<bool(const PuzzleObject&)>& test) const {
    return std::ranges::count_if(mGame->Board().GetPuzzleObjects(), [&](const auto* piece) { return test(*piece); });
  }
  int Count(PO_KIND kind) const { return mGame->Board().GetPuzzleObjects(kind).size(); }
  int Stripes() const { return Count(PO_KIND::MISSILE_H) + Count(PO_KIND::MISSILE_V); }
  int MirrorBalls() const {
    return Count([](const PuzzleObject& piece) { return Define::Puzzle::IsMirrorBall(piece.Kind()); });
  }
  int Birds() const {
    return Count([](const PuzzleObject& piece) { return piece.Form() == PO_FORM::FENNICK; });
  }
};

}  // namespace jorvel
