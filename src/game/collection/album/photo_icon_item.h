// One photograph of the album's grids. It tells the album when it is tapped, carries the best-shot emblem when its
// photograph is the one, and a lock mark while a photo mode photograph is locked. Its thumbnail is the photograph's
// picture, held only while the cell is in view or near it.
#pragma once

#include "game/photo/photograph_manager.h"

namespace jorvel {

class CollectionWindowAlbum;
class RawImage;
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
  // The photograph has been served, and its picture, when it has one, can be shown.
  bool Loaded() const { return mLoaded; }
  bool HasThumbnail() const;
  int mId = 0;

  // The name of the city that a photograph shows; empty when it is unknown.
  static std::string CityName(const PhotographManager::PhotographData* photograph);

  static void Describe(ComponentFields<PhotoIconItem>& f);

 private:
  void Update() override;
  void SetPhotoDataSub();
  void ClearThumbnail();

  Ref<SceneObject> mPicture;
  Ref<RawImage> mThumbnail;
  Ref<Text> mCaption;
  Ref<SceneObject> mLock;
  Ref<CollectionWindowAlbum> mParent;
  std::shared_ptr<PhotographManager::PhotographData> mPhotoData;
  bool mHappeningFlag = false;
  bool mLoaded = false;
  bool mLoding = false;
  // A picture that could not be read is not asked for again until the cell has left the view.
  bool mMissing = false;
  // Bumped by each request and clear, so that a picture that comes late for a cleared cell is dropped.
  int mRequest = 0;
  bool mIsLocked = false;
  PhotographType mType = PhotographType::Story;
};

}  // namespace jorvel
