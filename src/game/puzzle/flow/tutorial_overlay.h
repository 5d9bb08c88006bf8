// What a scripted tutorial draws over the board: at most one circle, box, cursor and window at a time. Showing one
// replaces the last, and removing one that is not there does nothing. This base draws nothing and answers at once.
//
// Its animations and taps must go on while the time scale is 0.
#pragma once

#include <string_view>

#include "engine/async/callback.h"
#include "engine/base/math.h"

namespace jorvel {

class PuzzleObject;

class TutorialOverlay {
 public:
  using Done = Callback<>;

  enum class Anchor {
    // The middle of the HUD's effect layer.
    Screen,
    Conditions,
    Moves,
    FennickGauge,
    Footer,
    PointCrushIcon,
    Piece,
    // Where the circle is now.
    Circle,
  };
  enum class FaceType { TW_NORMAL, TW_SIDE };
  enum class Side { Left, Right };

  struct Spot {
    Anchor anchor = Anchor::Screen;
    // In UI units.
    Vector2 offset{};
    // For `Anchor::Piece`.
    const PuzzleObject* piece = nullptr;
  };

  // The guide's window. It opens by scaling up, in the middle of the screen's width.
  struct Speech {
    FaceType face{};
    float y = 0;
    std::string_view wordingKey;
    // The mark that asks for a tap.
    bool arrow = false;
    // The screen behind it is dimmed.
    bool filter = false;
    // When set, `y` counts from this piece.
    const PuzzleObject* above = nullptr;
  };

  virtual ~TutorialOverlay() = default;

  virtual void DisplayTutorialCircle(const Spot&, float /*scale*/, Done done) { done(); }
  virtual void MoveTutorialCircle(const Spot&, float /*scale*/, float /*seconds*/, Done done) { done(); }
  virtual void ScaleAnimationTutorialCircle(float /*scale*/, float /*seconds*/, Done done) { done(); }
  virtual void SetTutorialCircleArrow(Side, bool /*shown*/) {}
  virtual void DestroyTutorialCircle() {}

  virtual void DisplayTutorialBox(const Spot&, float /*scale*/, Done done) { done(); }
  virtual void ScaleAnimationTutorialBox(Vector2 /*scale*/, float /*seconds*/, Done done) { done(); }
  virtual void DestroyTutorialBox() {}

  virtual void DisplayTutorialCursor(const Spot&, Done done) { done(); }
  virtual void DestroyTutorialCursor() {}

  // One above each icon of the booster bar.
  virtual void DisplayTutorialArrowOnPuzzleItems() {}
  virtual void DestroyTutorialArrows() {}

  virtual void SetTutorialWindow(const Speech&, Done opened) { opened(); }
  // At once, with no animation.
  virtual void DestroyTutorialWindow() {}

  // Blocks the HUD's buttons.
  virtual void ButtonDisableFilterActive(bool) {}
  // A whole tap anywhere; for the second, or that much game time.
  virtual void TapWait(Done tapped) { tapped(); }
  virtual void TapOrTimeWait(float /*seconds*/, Done done) { done(); }
};

}  // namespace jorvel
