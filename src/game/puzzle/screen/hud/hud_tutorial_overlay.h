// Draws the scripted tutorials' circles, boxes, cursors and windows on the HUD, through `TutorialUIManager`.
#pragma once

#include "game/puzzle/flow/tutorial_overlay.h"

namespace jorvel {

class PuzzleHudView;
// Declared only, as this header just names it as a return type; whatever calls `PlaceOf` needs the
// full definition.
struct TutorialPlace;

// Keeps no record of what it has put up. The manager is shared, so a second overlay would act on
// the same circle, box and window.
class HudTutorialOverlay final : public TutorialOverlay {
 public:
  // `hud` must not be empty, because placing a spot dereferences it without a check.
  explicit HudTutorialOverlay(Ref<PuzzleHudView> hud) : mHud(hud) {}

  void DisplayTutorialCircle(const Spot& spot, float scale, Done done) override;
  void MoveTutorialCircle(const Spot& spot, float scale, float seconds, Done done) override;
  void ScaleAnimationTutorialCircle(float scale, float seconds, Done done) override;
  void SetTutorialCircleArrow(Side side, bool shown) override;
  void DestroyTutorialCircle() override;

  void DisplayTutorialBox(const Spot& spot, float scale, Done done) override;
  void ScaleAnimationTutorialBox(Vector2 scale, float seconds, Done done) override;
  void DestroyTutorialBox() override;

  void DisplayTutorialCursor(const Spot& spot, Done done) override;
  void DestroyTutorialCursor() override;

  void DisplayTutorialArrowOnPuzzleItems() override;
  void DestroyTutorialArrows() override;

  void SetTutorialWindow(const Speech& speech, Done opened) override;
  void DestroyTutorialWindow() override;

  void ButtonDisableFilterActive(bool active) override;
  void TapWait(Done tapped) override;
  void TapOrTimeWait(float seconds, Done done) override;

 private:
  // Looks the transform up anew on each call, so a rebuilt booster bar or a new circle is found
  // without any notice to this class.
  Ref<Transform> AnchorOf(const Spot& spot) const;
  // On the first effect layer, in its own units.
  TutorialPlace PlaceOf(const Spot& spot) const;

  Ref<PuzzleHudView> mHud;
};

}  // namespace jorvel
