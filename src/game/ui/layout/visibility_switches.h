// Components that choose, on their first frame, which of several objects are shown.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

// By platform. This build counts as Android.
class OSImageChanger : public Component {
 public:
  static void Describe(ComponentFields<OSImageChanger>& f);

 private:
  void Start() override;

  Ref<SceneObject> iOSImage;
  Ref<SceneObject> AndroidImage;
};

// By language.
class ActiveObjectSetting : public Component {
 public:
  static void Describe(ComponentFields<ActiveObjectSetting>& f);

 private:
  void Start() override;

  std::vector<Ref<SceneObject>> mActiveJp;
  std::vector<Ref<SceneObject>> mActiveEn;
};

}  // namespace jorvel
