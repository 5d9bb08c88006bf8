// Draws the scripted tutorials' circles, boxes, cursors and windows on the HUD, through `TutorialUIManager`.
#pragma once

#include "game/puzzle/flow/tutorial_overlay.h"
#include "game/story/tutorial/tutorial_ui_manager.h"

namespace jorvel {

class PuzzleHudView;

class HudTutorialOverlay final : public TutorialOverlay {
 public:
  explicit HudTutorialOverlay(Ref<PuzzleHudView> hud) : mHud(hud) {}

  void DisplayTutorialCircle(const Spot& spot, float scale, Done done) override {
    UI().DisplayTutorialCircle(PlaceOf(spot), scale, done);
  }
  void MoveTutorialCircle(const Spot& spot, float scale, float seconds, Done done) override;
  void ScaleAnimationTutorialCircle(float scale, float seconds, Done done) override {
    UI().ScaleAnimationTutorialCircle(scale, seconds, done);
  }
  void SetTutorialCircleArrow(Side side, bool shown) override;
  void DestroyTutorialCircle() override { UI().DestroyTutorialCircle(); }

  void DisplayTutorialBox(const Spot& spot, float scale, Done done) override {
    UI().DisplayTutorialBox(PlaceOf(spot), scale, done);
  }
  void ScaleAnimationTutorialBox(Vector2 scale, float seconds, Done done) override {
    UI().ScaleAnimationTutorialBox(scale, seconds, done);
  }
  void DestroyTutorialBox() override { UI().DestroyTutorialBox(); }

  void DisplayTutorialCursor(const Spot& spot, Done done) override;
  void DestroyTutorialCursor() override { UI().DestroyTutorialCursor(); }

  void DisplayTutorialArrowOnPuzzleItems() override;
  void DestroyTutorialArrows() override { UI().DestroyAllTutorialArrows(); }

  void SetTutorialWindow(const Speech& speech, Done opened) override;
  void DestroyTutorialWindow() override { UI().DestroyTutorialWindow(); }

  void ButtonDisableFilterActive(bool active) override;
  void TapWait(Done tapped) override;
  void TapOrTimeWait(float seconds, Done done) override;

 private:
  static TutorialUIManager& UI() { return TutorialUIManager::Instance(); }

  Ref<Transform> AnchorOf(const Spot& spot) const;
  // On the first effect layer, in its own units.
  TutorialPlace PlaceOf(const Spot& spot) const;

  Ref<PuzzleHudView> mHud;
};

}  // namespace jorvel
