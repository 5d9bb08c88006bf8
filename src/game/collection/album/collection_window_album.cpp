/*
 * Fills the two album grids with photo cells and keeps the counter, the empty notice and the
 * best-shot emblem in step with them. ActivateTab sets the mode and the type, then starts
 * CreateList, which loads the prefabs and builds a cell for each index the photograph manager
 * holds. mItemList keeps the cells in grid order, and a cell's place in it is the page number the
 * detail popup opens at. A new best shot or a deletion goes to the manager first and to the cells
 * after.
 */
#include "game/collection/album/collection_window_album.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "game/assets/res_manager.h"
#include "game/collection/album/photo_detail_popup.h"
#include "game/collection/album/photo_icon_item.h"
#include "game/events/missions/mission_manager.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/save/player/player.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/user_data.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

// The rows about the view that load their pictures: those in sight and a few beyond.
constexpr int kRowsLoaded = 6;
// Taken off the row count to get how many rows the view can travel between the top and the bottom
// of its scroll.
constexpr int kRowsInSight = 3;

// NONE is -1 and would turn into a huge index here, so it has to be ruled out before the call.
size_t IndexOf(CollectionWindowAlbum::Mode mode) { return static_cast<size_t>(mode); }

}  // namespace

REGISTER_COMPONENT(CollectionWindowAlbum);

void CollectionWindowAlbum::Describe(ComponentFields<CollectionWindowAlbum>& f) {
  f("mCollectionScreen", &CollectionWindowAlbum::mCollectionScreen);
  // This list and the next three are indexed by Mode, so each needs the story entry first and the
  // manual one second.
  f("mTabList", &CollectionWindowAlbum::mTabList);
  f("mViewList", &CollectionWindowAlbum::mViewList);
  f("mContentList", &CollectionWindowAlbum::mContentList);
  f("mScrollList", &CollectionWindowAlbum::mScrollList);
  f("mCountText", &CollectionWindowAlbum::mCountText);
  f("mUnlockText", &CollectionWindowAlbum::mUnlockText);
  f("mEmptyText", &CollectionWindowAlbum::mEmptyText);
  f.Handler("OnClick_TabStory", &CollectionWindowAlbum::OnClick_TabStory);
  f.Handler("OnClick_TabShooting", &CollectionWindowAlbum::OnClick_TabShooting);
}

bool CollectionWindowAlbum::IsRowInView(int position, int cells, int columns, float scroll) {
  if (columns <= 0) return true;
  const int rows = cells / columns;
  const int row = position / columns;
  const int last =
      std::min(kRowsLoaded + static_cast<int>((1 - scroll) * static_cast<float>(rows - kRowsInSight)), rows + 1);
  const int first = std::max(0, last - kRowsLoaded);
  return first <= row && row <= last;
}

// A table of 13 cities gives room for 12 story photographs; a table that is absent or empty gives
// 0.
int CollectionWindowAlbum::Capacity(PhotographType type) {
  if (type == PhotographType::Manual) return Data::UserData::Instance().mPhotograph->MaxManualPhotographCount();
  const auto& cities = Masters().mCityDatas;
  // The special mode has no story photograph.
  return cities ? std::max(0, static_cast<int>(cities->datas.size()) - 1) : 0;
}

void CollectionWindowAlbum::Start() {
  // With nothing recommended, mBestId stays at -1 as it was declared.
  if (const auto& best = PhotographManager::Instance().RecommendIndex()) {
    mBestType = best->type;
    mBestId = best->index;
  }
  const bool photoModeOpen = Data::UserData::Instance().mPlayer->OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode);
  mUnlockText->SetActive(!photoModeOpen);
}

void CollectionWindowAlbum::OnDestroy() {
  if (mBestShotIcon) mBestShotIcon->Destroy();
  if (PhotographManager::HasInstance()) PhotographManager::Instance().UnloadPhotoTexture();
}

void CollectionWindowAlbum::OnClick_TabStory() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = Define::Jorvel::Port::AUTO_SE1});
  ActivateTab(Mode::STORY);
}

void CollectionWindowAlbum::OnClick_TabShooting() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_003, {.port = Define::Jorvel::Port::AUTO_SE1});
  ActivateTab(Mode::MANUAL);
}

void CollectionWindowAlbum::ActivateTab(Mode aMode) {
  if (aMode == mMode || aMode == Mode::NONE) return;
  // On the first activation there is no earlier tab to hide, and NONE must not be used as an
  // index.
  if (mMode != Mode::NONE) {
    mViewList[IndexOf(mMode)]->SetActive(false);
    mTabList[IndexOf(mMode)]->sceneObject().SetActive(false);
  }
  // Both are set before the routine starts, because UpdateCount reads them to pick the list and
  // the capacity.
  mMode = aMode;
  mCurrentType = aMode == Mode::STORY ? PhotographType::Story : PhotographType::Manual;
  StartRoutine(CreateList(aMode));
  mViewList[IndexOf(aMode)]->SetActive(true);
  mTabList[IndexOf(aMode)]->sceneObject().SetActive(true);
  UpdateCount();
}

Task<> CollectionWindowAlbum::CreateList(Mode aMode) {
  SceneObject& grid = *mContentList[IndexOf(aMode)];
  // A grid that already has its cells is kept as it is when the player comes back to its tab.
  if (grid.transform().childCount() > 0) {
    UpdateCount();
    co_return;
  }
  const auto cellLoad = ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PhotoIconItem);
  const auto happeningLoad = ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PhotoHappening);
  if (!mBestShotIcon) {
    const auto emblem = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PhotoEmblem);
    if (!emblem) co_return;
    // Asked again after the wait, since the other tab's routine may have made the emblem
    // meanwhile; both grids share one.
    if (!mBestShotIcon) mBestShotIcon = ResManager::InstantiateGameObject(emblem, &transform());
    mBestShotIcon->SetActive(false);
  }
  const std::shared_ptr<const Prefab> cell = co_await cellLoad;
  const std::shared_ptr<const Prefab> happening = co_await happeningLoad;
  if (!cell || !happening) co_return;

  const PhotographType type = aMode == Mode::STORY ? PhotographType::Story : PhotographType::Manual;
  std::vector<Ref<PhotoIconItem>> list;
  // A photograph deleted since the album was last read leaves a gap among the indices.
  for (const int id : PhotographManager::Instance().Indices(type)) {
    const auto item = ResManager::InstantiateGameObject(cell, &grid.transform())->GetComponent<PhotoIconItem>();
    list.push_back(item);
    item->Init(type, id, this, happening);
  }
  // The list is handed over once it is complete. While a grid's first cells are being built,
  // GetItem and IsInView do not find them.
  ListOf(aMode) = std::move(list);
  UpdateCount();
}

// The figure counts cells, not stored photographs, so it reads 0 while a grid is still loading.
// The empty notice also asks the manager, and so does not flash up during that load.
void CollectionWindowAlbum::UpdateCount() {
  if (mMode == Mode::NONE) return;
  const int cells = static_cast<int>(ListOf(mMode).size());
  mCountText->SetText(fmt::format("{}/{}", cells, Capacity(mCurrentType)));
  // An empty album says so, rather than showing a bare page.
  mEmptyText->SetActive(cells == 0 && PhotographManager::Instance().Count(mCurrentType) == 0);
}

void CollectionWindowAlbum::SelectPhoto(PhotoIconItem& item) {
  if (mCollectionScreen->IsBusy()) return;
  const auto& list = ListOf(mMode);
  const auto at = std::ranges::find(list, Ref<PhotoIconItem>(&item));
  if (at == list.end()) return;
  mCollectionScreen->SetState(CollectionScreen::State::ALBUM_DETAIL);
  // The popup is given the cell's place in the list, not its id; ids can have gaps and places
  // cannot.
  PhotoDetailPopup::Show(this, mCurrentType, static_cast<int>(at - list.begin()), Bind(this, [this] {
                           if (mCollectionScreen) mCollectionScreen->SetState(CollectionScreen::State::IDLE);
                         }));
}

void CollectionWindowAlbum::SetBestShotEmblem(PhotoIconItem& item) {
  if (!mBestShotIcon) return;
  Transform& emblem = mBestShotIcon->transform();
  // Read before the move and set again after it, so that the emblem keeps the same offset in
  // whichever cell it lands.
  const Vector2 anchored = emblem.anchoredPosition();
  emblem.SetParent(&item.transform(), false);
  emblem.SetAnchoredPosition(anchored);
  emblem.SetAsLastSibling();
  mBestShotIcon->SetActive(true);
}

bool CollectionWindowAlbum::IsInView(const PhotoIconItem& item) const {
  if (mMode == Mode::NONE) return false;
  const auto& list = mItemList[IndexOf(mMode)];
  const auto at = std::ranges::find_if(list, [&item](const Ref<PhotoIconItem>& cell) { return cell.get() == &item; });
  if (at == list.end()) return false;
  const SceneObject& grid = *mContentList[IndexOf(mMode)];
  const auto layout = grid.GetComponent<GridLayoutGroup>();
  // A grid without a layout group is taken as a single column, one cell a row.
  const int columns = layout ? layout->columns() : 1;
  const float scroll = mScrollList[IndexOf(mMode)]->verticalNormalizedPosition();
  return IsRowInView(static_cast<int>(at - list.begin()), static_cast<int>(list.size()), columns, scroll);
}

// The pointer is to the member vector itself, so a holder sees later deletions at once, but must
// not use it after this window is gone.
const std::vector<Ref<PhotoIconItem>>* CollectionWindowAlbum::GetItemList(PhotographType type) const {
  if (type == PhotographType::Story) return &mItemList[IndexOf(Mode::STORY)];
  if (type == PhotographType::Manual) return &mItemList[IndexOf(Mode::MANUAL)];
  return nullptr;
}

Ref<PhotoIconItem> CollectionWindowAlbum::GetItem(PhotographType type, int id) const {
  const auto* list = GetItemList(type);
  if (!list) return nullptr;
  const auto at = std::ranges::find_if(*list, [id](const Ref<PhotoIconItem>& item) { return item && item->mId == id; });
  return at == list->end() ? nullptr : *at;
}

// Both parts are compared because an id is looked up within its type.
bool CollectionWindowAlbum::IsBestShot(PhotographType type, int id) const { return type == mBestType && id == mBestId; }

void CollectionWindowAlbum::SetBestShot(PhotographType type, PhotoIconItem& item) {
  PhotographManager::Instance().Recommend(type, item.mId);
  mBestType = type;
  mBestId = item.mId;
  SetBestShotEmblem(item);
  MissionManager::Instance().MyPagePhotoChange();
  Data::UserData::Instance().SaveMissionData();
  mCollectionScreen->NetworkPutMeProfileBestShot();
}

void CollectionWindowAlbum::DeletePhoto(PhotographType type, PhotoIconItem& item) {
  // The id is read from the cell while it still exists; the manager, the list, the emblem and the
  // scene object follow in that order.
  PhotographManager::Instance().Remove(type, item.mId, false);
  std::erase(ListOf(ModeOf(type)), Ref<PhotoIconItem>(&item));
  // The emblem never sits on a photograph that can be deleted, but it must not go with the cell.
  if (mBestShotIcon && mBestShotIcon->transform().parent() == &item.transform()) {
    mBestShotIcon->transform().SetParent(&transform(), false);
    mBestShotIcon->SetActive(false);
  }
  // Detached first, so that the grid no longer counts the cell among its children, whenever the
  // object itself goes.
  item.transform().SetParent(nullptr, false);
  item.sceneObject().Destroy();
  UpdateCount();
}

}  // namespace jorvel
