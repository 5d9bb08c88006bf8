/*
 * Fills a grid with one cell per listed icon the first time the page is activated, marks the icon
 * in use with a cursor and shows it as a preview. Two ids drive the page: mCursorId follows every
 * new choice, while mSelectedId keeps the icon that was in use at the build or at the last send.
 * SelectIcon writes a choice to the save and moves the cursor. Deactivate compares the save with
 * mSelectedId and sends the profile only when the two differ.
 */
#include "game/collection/icon/collection_window_icon.h"

#include "engine/prefab/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/collection/collection_screen.h"
#include "game/master/master_tables.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/story/partner/partner_select_cursor.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

bool Owns(int id) { return Data::UserData::Instance().mItem->HasPlayerIcon(id); }

}  // namespace

REGISTER_COMPONENT(CollectionWindowIcon);

void CollectionWindowIcon::Describe(ComponentFields<CollectionWindowIcon>& f) {
  f("mCollectionScreen", &CollectionWindowIcon::mCollectionScreen);
  f("mIcon", &CollectionWindowIcon::mIcon);
  f("mContent", &CollectionWindowIcon::mContent);
  f("mCountText", &CollectionWindowIcon::mCountText);
}

std::vector<CollectionWindowIcon::PlayerIconData> CollectionWindowIcon::ListedIcons() {
  std::vector<PlayerIconData> list;
  if (const auto& icons = Masters().mPlayerIconDatas) {
    for (const auto& [id, icon] : icons->datas) list.push_back(icon);
  }
  // Sorting by id first gives icons with equal showid a fixed order, because the stable sort below
  // keeps it. Ids 5 and 3 with showid 2 and id 9 with showid 1 come out as 9, 3, 5.
  std::ranges::sort(list, {}, &PlayerIconData::id);
  // The icons of the last block are shown only to their owners.
  std::erase_if(list, [](const PlayerIconData& icon) { return icon.id >= kHiddenUntilOwned && !Owns(icon.id); });
  std::ranges::stable_sort(list, {}, &PlayerIconData::showid);
  return list;
}

void CollectionWindowIcon::Activate(bool /*aWithMask*/) {
  // mBuilding covers the time while the prefabs load and the grid is still empty; without it a
  // second activation would start a second build and double the cells.
  if (mBuilding || mContent->transform().childCount() > 0) return;
  mBuilding = true;
  StartRoutine(CreateIconList());
}

Task<> CollectionWindowIcon::CreateIconList() {
  // The cell prefab is requested before the wait for the cursor, and its result is taken only when
  // the cells are made.
  const auto cellLoad = ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PlayerIconItem);
  if (!mCursorIcon) {
    const auto cursor = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::PartnerSelectCursor);
    if (cursor) {
      mCursorIcon = ResManager::InstantiateGameObject(cursor, &transform())->GetComponent<PartnerSelectCursor>();
      mCursorIcon->PlayerCursorActive(true);
      mCursorIcon->PartnerCursorActive(false);
      // The cursor stays hidden until PlaceCursor gives it a cell, so it never shows at a wrong
      // spot when the icon in use is not in the list.
      mCursorIcon->sceneObject().SetActive(false);
    }
  }
  const std::vector<PlayerIconData> list = ListedIcons();
  mSelectedId = mCursorId = ThePlayer().mUsePlayerIconID;
  // The preview is hidden until its sprite arrives; when none comes, it stays hidden instead of
  // showing an old picture.
  mIcon->sceneObject().SetActive(false);
  ItemHelper::GetIconSprite(mSelectedId, Bind(this, [this](std::shared_ptr<Sprite> sprite) {
                              if (!sprite) return;
                              mIcon->SetSprite(std::move(sprite));
                              mIcon->sceneObject().SetActive(true);
                            }));
  const std::shared_ptr<const Prefab> cell = co_await cellLoad;
  // PlaceCursor uses the cursor without a check, so no cells are made without one.
  if (!cell || !mCursorIcon) co_return;

  int owned = 0;
  const auto select = Bind(this, [this](const PlayerIconData& data, PlayerIconItem& icon) { SelectIcon(data, icon); });
  for (const PlayerIconData& data : list) {
    const Ref<SceneObject> object = ResManager::InstantiateGameObject(cell, &mContent->transform());
    // Named for its icon, so that each cell has a path of its own.
    object->SetName(fmt::format("Icon{}", data.id));
    const auto item = object->GetComponent<PlayerIconItem>();
    const bool has = Owns(data.id);
    item->SetData(select, data, has);
    if (data.id == mSelectedId) PlaceCursor(*item);
    owned += has ? 1 : 0;
  }
  // The total counts only listed icons: with 12 owned out of 40 listed the text is "12/40", and
  // hidden icons not yet owned are in neither number.
  mCountText->SetText(fmt::format("{}/{}", owned, list.size()));
}

void CollectionWindowIcon::PlaceCursor(PlayerIconItem& icon) {
  Transform& cursor = mCursorIcon->transform();
  // The cursor lies over the cell without taking a place of the grid.
  cursor.SetParent(&icon.transform(), false);
  cursor.SetLocalPosition({0, 0, 0});
  cursor.SetAsLastSibling();
  mCursorIcon->sceneObject().SetActive(true);
}

// Taking over the saved id before sending keeps the next call from sending the same choice again.
// With icon 101 in use, choosing 205 and leaving sends once; choosing 205 and then 101 again sends
// nothing.
void CollectionWindowIcon::Deactivate() {
  if (!IsIconChanged()) return;
  mSelectedId = ThePlayer().mUsePlayerIconID;
  mCollectionScreen->NetworkPutMeProfile(CollectionScreen::kChangeGeneral);
}

bool CollectionWindowIcon::IsIconChanged() const { return mSelectedId != ThePlayer().mUsePlayerIconID; }

void CollectionWindowIcon::SelectIcon(const PlayerIconData& data, PlayerIconItem& icon) {
  if (data.id == mCursorId) return;
  mCursorId = data.id;
  if (mCursorIcon) PlaceCursor(icon);
  // Sprites may arrive in another order than the taps, so the callback carries its own id and is
  // ignored once the cursor has moved on to another icon.
  ItemHelper::GetIconSprite(data.id, Bind(this, [this, id = data.id](std::shared_ptr<Sprite> sprite) {
                              if (!sprite || id != mCursorId) return;
                              mIcon->SetSprite(std::move(sprite));
                              mIcon->sceneObject().SetActive(true);
                            }));
  // Saved as it is chosen, and sent when the page or the room is left, or at the next login should the game close
  // first. The backup takes it at once, as it takes a new name: a save lost before the room is left gets it back.
  ThePlayer().SetUsePlayerIconID(data.id);
  CollectionScreen::KeepProfileChange(CollectionScreen::kChangeGeneral);
  UserDataManager::Instance().UploadChoicesAtOnce();
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = Define::Jorvel::Port::AUTO_SE1});
}

}  // namespace jorvel
