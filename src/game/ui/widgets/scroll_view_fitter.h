// Beside a vertical scroll view: makes the view as high as its content, up to a limit. Beyond that it scrolls.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class ScrollRect;

class ScrollViewFitter : public Component {
 public:
  static void Describe(ComponentFields<ScrollViewFitter>& f);

 private:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  Ref<ScrollRect> mView;
  float mMaxHeight = 600;
};

}  // namespace jorvel
