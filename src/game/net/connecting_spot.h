// Where the connecting spinner stands while this object is shown, for a screen that has its own art where the spinner
// would be.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class ConnectingSpot : public Component {
 public:
  static void Describe(ComponentFields<ConnectingSpot>&) {}

 private:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace jorvel
