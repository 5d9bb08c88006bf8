// On the picture of a partner viewer: a tap makes a walking partner squash and run, and after some laps of running it
// squashes lightly and walks again.
#pragma once

#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace jorvel {

class PartnerViewer;

class PartnerTapAnimation : public Component {
 public:
  // Laps of the run before the partner walks again.
  float animationLoopTime = 5;

  void OnTap();

  static void Describe(ComponentFields<PartnerTapAnimation>& f);

 private:
  void Awake() override;
  void Update() override;
  void Squash(float height);

  Ref<PartnerViewer> mPartnerViewer;
  Tween _seq;
};

}  // namespace jorvel
