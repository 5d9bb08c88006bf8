// Masks hide, and keep fingers from, what lies outside them. They act on the descendants of their object, down to any
// canvas that overrides the sorting.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

// Clips to the object's rectangle. The cheaper of the two: what is wholly outside is not even drawn.
class RectMask final : public Component {};

// Clips to the opaque pixels of the graphic on the same object. Fingers are kept to its rectangle.
class Mask final : public Component {
 public:
  bool showMaskGraphic() const { return mShowGraphic; }
  void SetShowMaskGraphic(bool show) { mShowGraphic = show; }

  static void Describe(ComponentFields<Mask>& f);

 private:
  bool mShowGraphic = true;
};

}  // namespace jorvel
