// One photograph of the album's grids. It tells the album when it is tapped, carries the best-shot emblem when its
// photograph is the one, and a lock mark while a photo mode photograph is locked.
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
  // Reads the photograph's lock again.
  void UpdateLockIcon();

  PhotographType Type() const { return mType; }
  int ID() const { return mId; }
  // Null when the photograph is unknown.
  const std::shared_ptr<PhotographManager::PhotographData>& PhotoData() const { return mPhotoData; }
  bool Locked() const { return mIsLocked; }
  int mId = 0;

  // The name of the city that a photograph shows; empty when it is unknown.
  static std::string CityName(const PhotographManager::PhotographData* photograph);

  static void Describe(ComponentFields<PhotoIconItem>& f);

 private:
  Ref<SceneObject> mPicture;
  Ref<Text> mCaption;
  Ref<SceneObject> mLock;
  Ref<CollectionWindowAlbum> mParent;
  std::shared_ptr<PhotographManager::PhotographData> mPhotoData;
  bool mHappeningFlag = false;
  bool mIsLocked = false;
  PhotographType mType = PhotographType::Story;
};

}  // namespace jorvel
