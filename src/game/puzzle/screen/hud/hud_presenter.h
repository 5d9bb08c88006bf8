// The HUD's share of the puzzle screen's presenter: counters, gauges, presentations, dialogs and tutorial overlays.
// `ScreenPresenter` derives from it, and adds the board, its effects, the backdrop and the sound.
#pragma once

#include "engine/scene/scene_object.h"
#include "game/puzzle/puzzle_presenter.h"

namespace jorvel {

class PuzzleGame;
class PuzzleGameScreen;

class HudPresenter : public PuzzlePresenter {
 public:
  // `canvas` is drawn by the board's camera, so the two share their world.
  HudPresenter(PuzzleGame& game, PuzzleGameScreen& screen, Transform& canvas);

  // Where things fly to and from. Each is empty when the HUD does not show it.
  Ref<Transform> GetConditionIconGO(PO_KIND kind) const;
  Ref<Transform> GetMoveNum() const;
  Ref<Transform> GetFennickGauge() const;
  Ref<Transform> GetEventPointIconGO() const;

 protected:
  bool IsHudLoading() const;
  // Sets the HUD up for the stage that has just been built, and puts the progress strip away.
  void PrepareHud(int bgId, Done done);
  void UnloadHud();
  // A flash on the move counter, as a move is turned into a bonus.
  void MakeEfCount();

  Ref<PuzzleGame> mPG;
  Ref<PuzzleGameScreen> mGameScreen;
  Ref<Transform> mHudCanvas;
};

}  // namespace jorvel
