// Marks a popup that covers the whole screen with an opaque picture of its own, such as the shop. From the end of its
// entrance to the start of its exit the clips of everything that it hides stand still, as nothing of them shows: the
// city's scenery and header, a board's partner and pieces, a popup beneath it. They go on from the same pose once it
// leaves. `PopupBase` tells it when.
//
// What it hides is what is drawn before it: every camera's picture, the overlay canvases of a lower sorting order, and
// what comes earlier on its own canvas; a clip that begins there while it covers is held before its first step.
// Overlays over it, such as the fades, and the popups opened above it go on.
//
// Covers nest: each holds the clips and headers beneath it, whichever goes first, and the last to go lets them go on.
// A hold stands apart from what the game's own code enables: a clip that it disables or enables meanwhile is, once
// the covers have gone, as that code left it.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Animator;
class Canvas;
class CockpitHeader;

class ScreenCover : public Component {
 public:
  // Both may be called again: a second `Cover` while covering, or an `Uncover` after the first, is nothing.
  void Cover();
  void Uncover();

  bool IsCovering() const { return mCovering; }

 protected:
  // A cover that goes, with its popup or with the screen, lets what it stilled go on.
  void OnDisable() override { Uncover(); }
  void OnDestroy() override { Uncover(); }

 private:
  void Hold(Animator& animator, Canvas& coverCanvas);

  bool mCovering = false;
  Subscription mStarting;
  std::vector<Ref<Animator>> mHeld;
  std::vector<Ref<CockpitHeader>> mHeaders;
};

}  // namespace jorvel
