// Two small marks of the room's grids: the cursor on the partner or icon in use, and a "selected" label.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Text;

class PartnerSelectCursor : public Component {
 public:
  // Each does nothing when its mark is absent or already so.
  void PartnerCursorActive(bool active);
  void PlayerCursorActive(bool active);

  static void Describe(ComponentFields<PartnerSelectCursor>& f);

 private:
  Ref<SceneObject> mPartner;
  Ref<SceneObject> mPlayer;
};

class PartnerSelected : public Component {
 public:
  static void Describe(ComponentFields<PartnerSelected>& f);

 private:
  Ref<Text> mSelected;
};

}  // namespace jorvel
