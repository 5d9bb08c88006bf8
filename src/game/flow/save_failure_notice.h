// Tells the player when the disk keeps refusing the save, once for each spell of failures. It lives in the main scene.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class SaveFailureNotice : public Component {
 private:
  void Start() override;
  Task<> TellIfItLasts();

  Routine mTelling;
};

}  // namespace jorvel
