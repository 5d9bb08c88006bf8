// Marks a popup that covers the whole screen with an opaque picture of its own, such as the shop. From the end of its
// entrance to the start of its exit the clips of everything that it hides stand still, as nothing of them shows: the
// city's scenery and header, a board's partner and pieces, a popup beneath it. They go on from the same pose once it
// leaves. `PopupBase` tells it when.
//
// What it hides is what is drawn before it: every camera's picture, the overlay canvases of a lower sorting order, and
// what comes earlier on its own canvas; a clip that begins there while it covers is held before its first step.
// Overlays over it, such as the fades, and the popups opened above it go on.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Animator;
class Canvas;
class CockpitHeader;

class ScreenCover : public Component {
 public:
  // Both may be called again: a second `Cover` stills only what has begun to move since the first.
  void Cover();
  void Uncover();

  bool IsCovering() const { return mCovering; }

 protected:
  // A cover that goes, with its popup or with the screen, lets what it stilled go on.
  void OnDisable() override { Uncover(); }
  void OnDestroy() override { Uncover(); }

 private:
  void Still(Animator& animator, Canvas& coverCanvas);

  bool mCovering = false;
  Subscription mStarting;
  // Those that it stilled, and only those: one that was already still stays so.
  std::vector<Ref<Animator>> mStilled;
  std::vector<Ref<CockpitHeader>> mHeaders;
};

}  // namespace jorvel
