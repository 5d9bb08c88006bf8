// The room's third page: the player's photographs in two grids, those of the stories (one a city) and those taken in
// photo mode, with a counter against the album's room and an emblem on the best shot, the photograph that others see.
// The photo viewer calls back here to choose the best shot or to delete a photograph.
#pragma once

#include <array>

#include "game/collection/collection_screen.h"
#include "game/photo/photograph_manager.h"

namespace jorvel {

class Image;
class PhotoIconItem;
class ScrollRect;
class Text;

class CollectionWindowAlbum : public Types::ComponentEx {
 public:
  using PhotographType = PhotographManager::PhotographType;
  enum class Mode : int32_t { NONE = -1, STORY, MANUAL, MODE_NUM };

  void ActivateTab(Mode aMode);
  void Activate(Mode aMode, bool /*aWithMask*/) {
    if (aMode != Mode::NONE) ActivateTab(aMode);
  }
  void Deactivate() {}

  void SelectPhoto(PhotoIconItem& item);
  void SetBestShotEmblem(PhotoIconItem& item);
  bool IsInView(const PhotoIconItem& item) const;
  // Null for a type other than the two.
  const std::vector<Ref<PhotoIconItem>>* GetItemList(PhotographType type) const;
  Ref<PhotoIconItem> GetItem(PhotographType type, int id) const;
  bool IsBestShot(PhotographType type, int id) const;
  void SetBestShot(PhotographType type, PhotoIconItem& item);
  void DeletePhoto(PhotographType type, PhotoIconItem& item);

  void OnClick_TabStory();
  void OnClick_TabShooting();

  // Which rows of a grid are in view: `scroll` is the vertical position, 1 at the top.
  static bool IsRowInView(int position, int cells, int columns, float scroll);
  // The album's room for a type: a story photograph for each city but the special mode, and the manual ones' limit.
  static int Capacity(PhotographType type);

  static void Describe(ComponentFields<CollectionWindowAlbum>& f);

 private:
  static constexpr size_t kModes = static_cast<size_t>(Mode::MODE_NUM);

  void Start() override;
  void OnDestroy() override;

  Task<> CreateList(Mode aMode);
  void UpdateCount();
  std::vector<Ref<PhotoIconItem>>& ListOf(Mode mode) { return mItemList[static_cast<size_t>(mode)]; }
  Mode ModeOf(PhotographType type) const { return type == PhotographType::Story ? Mode::STORY : Mode::MANUAL; }

  Ref<CollectionScreen> mCollectionScreen;
  std::vector<Ref<Image>> mTabList;
  std::vector<Ref<SceneObject>> mViewList;
  std::vector<Ref<SceneObject>> mContentList;
  std::vector<Ref<ScrollRect>> mScrollList;
  Ref<Text> mCountText;
  Ref<SceneObject> mUnlockText;
  Ref<SceneObject> mEmptyText;
  std::array<std::vector<Ref<PhotoIconItem>>, kModes> mItemList;
  Ref<SceneObject> mBestShotIcon;
  Mode mMode = Mode::NONE;
  PhotographType mCurrentType = PhotographType::Story;
  PhotographType mBestType = PhotographType::Story;
  int mBestId = -1;
};

}  // namespace jorvel
