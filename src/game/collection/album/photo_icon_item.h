// One photograph of the album's grids. It tells the album when it is tapped, and carries the best-shot emblem when its
// photograph is the one.
#pragma once

#include "game/photo/photograph_manager.h"

namespace jorvel {

class CollectionWindowAlbum;
class Text;

class PhotoIconItem : public Component {
 public:
  using PhotographType = PhotographManager::PhotographType;

  void Init(PhotographType type, int id, Ref<CollectionWindowAlbum> parent,
            const std::shared_ptr<const Prefab>& happening);
  void OnClick_Select();

  PhotographType Type() const { return mType; }
  int mId = 0;

  static void Describe(ComponentFields<PhotoIconItem>& f);

 private:
  Ref<SceneObject> mPicture;
  Ref<Text> mCaption;
  Ref<CollectionWindowAlbum> mParent;
  PhotographType mType = PhotographType::Story;
};

}  // namespace jorvel
