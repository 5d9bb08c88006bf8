// A comic that turns its own pages, round and round.
#pragma once

#include "engine/scene/scene_object.h"

namespace jorvel {

class Image;

class DLScreen : public Component {
 public:
  static constexpr float viewTime = 10;

  // Both take effect with the next frame.
  void NextCommic() { mTime = viewTime; }
  void PrevCommic();

  static void Describe(ComponentFields<DLScreen>& f);

 private:
  void Start() override;
  void Update() override;
  int PageCount() const { return std::max(1, static_cast<int>(comicList.size())); }

  Ref<Transform> mInnner;
  std::vector<Ref<Image>> comicList;
  // One marker for each page.
  std::vector<Ref<SceneObject>> pointList;
  int mIndex = 0;
  float mTime = 0;
};

}  // namespace jorvel
