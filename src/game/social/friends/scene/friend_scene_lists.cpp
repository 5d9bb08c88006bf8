// The rows of the friends screen's pages, their pools, and the rows of the character friends.

#include <fmt/format.h>

#include "engine/prefab/prefab.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/core/util/util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/core/variables/variables.h"
#include "game/flow/game_main.h"
#include "game/master/collection/character_datas.h"
#include "game/master/master_tables.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/item_helper.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/friends/scene/friend_scene_controller.h"
#include "game/social/profile/user_city.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"
#include "game/ui/wording/player_name.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Mode = FriendSceneController::Mode;

// The pictures of a character: its own atlas, and one atlas of frames for all.
std::string CharacterAtlas(int imageId) { return fmt::format("FriendHOLLIN{:03}", imageId); }
// Ids are padded to three digits: image 7 gives the atlas "FriendHOLLIN007" and the sprite
// "FriendHOLLINChara007". An id above 999 keeps all its digits.
std::string CharacterSprite(int imageId) { return fmt::format("FriendHOLLINChara{:03}", imageId); }
std::string PanelSprite(int frameId) { return fmt::format("FriendHOLLINPanel{:03}", frameId); }

// An empty row gives an empty part, so callers need only the one test on what comes back.
template <class T>
Ref<T> Part(const Ref<Variables>& row, std::string_view name) {
  return row ? row->Get<T>(name) : Ref<T>{};
}

// Lists may hold empty entries, which are passed over here as they are in GenerateList.
bool Holds(const FriendSceneController::UserList& users, const std::string& friendId) {
  return std::ranges::any_of(users, [&friendId](const auto& user) { return user && user->FriendID == friendId; });
}

// Where the row stands among its parent's children.
int SiblingIndex(const Transform& row) {
  // Children are compared by address, so the row must be the very object its parent holds and not
  // a copy. A row without a parent counts as 0.
  const Ref<Transform> parent = row.parent();
  if (!parent) return 0;
  for (int i = 0; i < parent->childCount(); ++i) {
    if (parent->GetChild(i).get() == &row) return i;
  }
  return 0;
}

void SetText(const Ref<Variables>& row, std::string_view name, const std::string& text) {
  if (const Ref<Text> part = Part<Text>(row, name)) part->SetText(text);
}

}  // namespace

// ---- A page's pool

FriendSceneController::UserListItemPool::UserListItemPool(std::shared_ptr<const Prefab> prefab,
                                                          Ref<Transform> container)
    : m_Prefab(std::move(prefab)), m_Container(std::move(container)) {}

// Hands out the row that was returned last, or makes a new one when none is kept. The row still
// carries the texts and values of its former user, so FillUserRow has to write over them. The
// result is empty without a prefab or a container, or when the prefab has no Variables.
Ref<Variables> FriendSceneController::UserListItemPool::Rent() {
  while (!m_Kept.empty()) {
    const Ref<Variables> row = m_Kept.back();
    m_Kept.pop_back();
    // A kept row may have become empty in the meantime; it is dropped here and the next one is
    // tried.
    if (!row) continue;
    row->sceneObject().SetActive(true);
    return row;
  }
  if (!m_Prefab || !m_Container) return {};
  const Ref<SceneObject> made = ResManager::InstantiateGameObject(m_Prefab, m_Container);
  return made ? made->GetComponent<Variables>() : Ref<Variables>{};
}

void FriendSceneController::UserListItemPool::Return(const Ref<Variables>& row) {
  if (!row) return;
  row->sceneObject().SetActive(false);
  // A row may be returned twice but is kept once. Kept twice, it would be rented to two users, and
  // the second would overwrite the first.
  if (std::ranges::find(m_Kept, row) == m_Kept.end()) m_Kept.push_back(row);
}

// Destroys only the rows waiting in the pool. Rows that are rented out belong to the page and are
// not touched.
void FriendSceneController::UserListItemPool::Clear() {
  for (const Ref<Variables>& row : m_Kept) {
    if (row) row->sceneObject().Destroy();
  }
  m_Kept.clear();
}

// ---- Building a page

void FriendSceneController::MakePools(const std::shared_ptr<const Prefab>& prefab) {
  // Only a page with a scroll root gets a pool, and a pool made earlier for the same mode is
  // replaced. GenerateList shows no rows for a mode that has none.
  for (const Mode mode : {Mode::FriendList, Mode::SearchList, Mode::RequestingList}) {
    // Pages count from 0 and modes from 1, so mode 2 uses root 1. A mode of value 0 would wrap to
    // the largest size_t and fail the range check that follows.
    const size_t page = static_cast<size_t>(mode) - 1;
    if (page < m_ModeScrollRoot.size() && m_ModeScrollRoot[page]) {
      m_UserListItemPool[mode] = std::make_unique<UserListItemPool>(prefab, m_ModeScrollRoot[page]);
    }
  }
}

// Adds one row for each user that is not empty: rent it, record it, fill in what all pages share,
// then let setUp add what belongs to this page. Rows already on the page stay, so ResetUserList
// has to come first when the page is to be built anew.
void FriendSceneController::GenerateList(Mode mode, const UserList& users,
                                         const std::function<void(const User&, Ref<Variables>)>& setUp) {
  m_CacheConnectedList[mode] = users;
  const auto pool = m_UserListItemPool.find(mode);
  for (const User& user : users) {
    if (!user) continue;
    const Ref<Variables> row = pool == m_UserListItemPool.end() ? Ref<Variables>{} : pool->second->Rent();
    // Without a row the rest of the list is given up, since the next user would fare no better.
    // Rows placed so far stay on the page.
    if (!row) {
      if (pool != m_UserListItemPool.end()) pool->second->Clear();
      break;
    }
    // The row is recorded before it is named, so the numbers start at 1: the first row is "User1".
    m_CacheUserDataList[mode].push_back(row);
    // Named by its place in the list, so that a row can be told from its neighbours.
    row->sceneObject().SetName(fmt::format("User{}", m_CacheUserDataList[mode].size()));
    FillUserRow(mode, user, row);
    setUp(user, row);
  }
}

void FriendSceneController::FillUserRow(Mode mode, const User& user, const Ref<Variables>& row) {
  if (const Ref<JORVEL::Button> open = Part<JORVEL::Button>(row, "ItemButton")) {
    // The handler keeps its own hold on the user, and it lives in the mode's bundle so that
    // ResetUserList can detach the whole page at once.
    m_ListButtonDisp[mode] += open->onClick.Add(this, [this, mode, user] {
      // Drops the handlers tied to the popup opened before, so that they do not pile up from one
      // popup to the next.
      m_DialogDisp.Clear();
      ShowUserInfoDialog(mode, user);
    });
  }
  // Another player's name is shown as it was typed, never read as markup.
  if (const Ref<Text> name = Part<Text>(row, "UserName")) {
    name->SetRichText(false);
    name->SetText(ShownPlayerName(user->UserName));
  }
  if (const Ref<Image> icon = Part<Image>(row, "Icon")) {
    ItemHelper::GetIconSprite(user->IconID, Bind(icon, [icon](std::shared_ptr<Sprite> sprite) {
                                // The icon comes through a callback, maybe after the row is
                                // already on show. Without a sprite the picture stays as it was.
                                if (sprite) icon->SetSprite(std::move(sprite));
                              }));
  }
  SetText(row, "Login", Util::GenerateLoginTimeText(user->LoginTimeUTC()));
  SetText(row, "Location", UserCity::NameOf(user->LatestStageID));
  SetText(row, "Stage",
          LocalizeManager::GetWording("COMMON_TARGET_STAGE2") +
              std::to_string(StageIDHelper::StageIDToDisplayID(user->LatestStageID)));
  // The id is kept on the row itself, where RemoveListUserIfNeeded looks for it when it is given
  // only a friend code.
  row->Set("FriendCode", user->FriendID);
}

void FriendSceneController::SetUpFriendRow(const Ref<Variables>& row) {
  if (const Ref<CanvasGroup> area = Part<CanvasGroup>(row, "ButtonArea")) area->sceneObject().SetActive(false);
  // Each row goes in front of the ones before it, so the page shows the list backwards: users A,
  // B, C stand as C, B, A. ShownRows sorts by place on screen for this reason.
  row->transform().SetAsFirstSibling();
}

void FriendSceneController::SetUpSearchRow(const User& user, const Ref<Variables>& row) {
  if (const Ref<CanvasGroup> area = Part<CanvasGroup>(row, "ButtonArea")) area->sceneObject().SetActive(true);
  const std::string label = LocalizeManager::GetWording("COMMON_USER_DO_FRIEND_REQUEST");
  SetText(row, "ButtonText", label);
  SetText(row, "ButtonTextShadow", label);
  if (const Ref<JORVEL::Button> button = Part<JORVEL::Button>(row, "Button")) {
    m_ListButtonDisp[Mode::SearchList] += button->onClick.Add(this, [this, user, row] {
      // A tap while the screen is busy is dropped and not queued, so a second tap cannot start a
      // second request beside the first.
      if (!IsBusy()) StartRoutine(RequestFromRow(user, row));
    });
  }
}

void FriendSceneController::SetUpRequestingRow(const User& user, const Ref<Variables>& row) {
  if (const Ref<CanvasGroup> area = Part<CanvasGroup>(row, "ButtonArea")) area->sceneObject().SetActive(true);
  const std::string label = LocalizeManager::GetWording("COMMON_FRIEND_CANCEL");
  SetText(row, "ButtonText", label);
  SetText(row, "ButtonTextShadow", label);
  if (const Ref<JORVEL::Button> button = Part<JORVEL::Button>(row, "Button")) {
    m_ListButtonDisp[Mode::RequestingList] += button->onClick.Add(this, [this, user, row] {
      // The busy test comes first, so a tap during other work passes silently and does not bring
      // up the offline warning.
      if (IsBusy()) return;
      if (GameMain::Instance().OfflineMode) return ShowOfflineWarning();
      StartRoutine(WithdrawFromRow(user, row));
    });
  }
}

// User and row are taken by value, because the routine outlives the click that started it and
// needs both after the wait.
Task<> FriendSceneController::RequestFromRow(User user, Ref<Variables> row) {
  bool sent = false;
  try {
    sent = co_await FriendManager::Instance().ConnectRequestFriendAsync(user);
  } catch (const Cancelled&) {
    // Cancelling goes on to the caller. Caught by the handler below, it would be logged as a
    // failure and the routine would run on.
    throw;
  } catch (const std::exception& error) {
    Log::Warning("A friend request from the list failed: {}", error.what());
  }
  if (!sent) co_return;
  RemoveListUserIfNeeded(Mode::SearchList, row);
  // The requesting page was built without this user, so its rows and its cached list are dropped.
  ResetUserList(Mode::RequestingList);
}

// The call's end does not tell whether it worked. The manager's list of open requests decides: the
// row goes only when the user is no longer in it, and that test is made after an exception too.
Task<> FriendSceneController::WithdrawFromRow(User user, Ref<Variables> row) {
  try {
    co_await FriendManager::Instance().ConnectCancelFriendAsync(user);
  } catch (const Cancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning("Withdrawing a friend request failed: {}", error.what());
  }
  // A refusal or a failure has been explained by the server's dialog; the row stays for another try.
  if (Holds(FriendManager::Instance().Requesting(), user->FriendID)) co_return;
  RemoveListUserIfNeeded(Mode::RequestingList, row);
  RefreshRequestEmptyNotice();
}

// Empties a page and keeps its rows for reuse: they go back hidden to the pool, and the cached
// users are forgotten.
void FriendSceneController::ResetUserList(Mode mode) {
  const auto pool = m_UserListItemPool.find(mode);
  for (const Ref<Variables>& row : m_CacheUserDataList[mode]) {
    if (pool != m_UserListItemPool.end()) pool->second->Return(row);
  }
  m_CacheUserDataList[mode].clear();
  m_CacheConnectedList.erase(mode);
  // Reused rows must come without their old handlers. Otherwise a tap on a row would also act for
  // the user it showed before.
  m_ListButtonDisp[mode].Clear();
}

void FriendSceneController::RemoveListUserIfNeeded(Mode mode, std::string_view friendCode) {
  for (const Ref<Variables>& row : m_CacheUserDataList[mode]) {
    // The row is passed as a new Ref because the loop variable refers into the very vector that
    // the other overload erases from. Returning at once also keeps the loop off its changed
    // iterators.
    if (row && row->Get<std::string>("FriendCode") == friendCode) return RemoveListUserIfNeeded(mode, Ref(row));
  }
}

void FriendSceneController::RemoveListUserIfNeeded(Mode mode, const Ref<Variables>& row) {
  // The row is only hidden and kept for reuse. The other rows keep their names, so the numbers may
  // then have gaps.
  if (const auto pool = m_UserListItemPool.find(mode); pool != m_UserListItemPool.end()) pool->second->Return(row);
  std::erase(m_CacheUserDataList[mode], row);
}

std::vector<Ref<Variables>> FriendSceneController::ShownRows(Mode mode) const {
  std::vector<Ref<Variables>> rows;
  const auto shown = m_CacheUserDataList.find(mode);
  // Uses find because operator[] would add an entry, which a const method cannot do.
  if (shown == m_CacheUserDataList.end()) return rows;
  rows = shown->second;
  // Empty rows have to go before the sort, which reads the transform of each row that is left.
  std::erase_if(rows, [](const Ref<Variables>& row) { return !row || !row->sceneObject().activeSelf(); });
  std::ranges::sort(rows, {}, [](const Ref<Variables>& row) { return SiblingIndex(row->transform()); });
  return rows;
}

// ---- Character friends

std::vector<int> FriendSceneController::SortedHollinFriends() {
  std::vector<int> ids;
  const auto& table = Masters().mHollinCharacterDatas;
  if (!table) return ids;
  const auto& friends = Data::UserData::Instance().mPlayer->FriendHollinCharacterList;
  std::vector<const CharacterData*> found;
  // Goes by the master table, so a friend's id that the table lacks gives no row, and an id listed
  // twice among the friends gives no second one.
  for (const auto& [key, character] : table->datas) {
    if (std::ranges::find(friends, character.character_id) != friends.end()) found.push_back(&character);
  }
  // Lower sorting_order comes first: 30, 10, 20 becomes 10, 20, 30. Characters of equal order keep
  // the order of the table.
  std::ranges::stable_sort(found, {}, &CharacterData::sorting_order);
  for (const CharacterData* character : found) ids.push_back(character->character_id);
  return ids;
}

Task<> FriendSceneController::GenerateHollinFriends(std::shared_ptr<const Prefab> prefab) {
  const std::vector<int> ids = SortedHollinFriends();
  if (m_ListFriendHollinLabel) {
    // The label follows the player's own list and not the sorted ids, and it is set even when
    // there is no prefab to make rows from.
    m_ListFriendHollinLabel->sceneObject().SetActive(
        !Data::UserData::Instance().mPlayer->FriendHollinCharacterList.empty());
  }
  if (!prefab) co_return;
  std::vector<Routine> rows;
  int index = 0;
  for (const int id : ids) {
    // Each row takes its place now, so the rows stand in list order whichever picture comes first.
    if (auto user = Data::User::UserInfoHollin::Create(id)) {
      const Ref<SceneObject> made = ResManager::InstantiateGameObject(prefab, OfMode(Mode::FriendList));
      made->SetName(fmt::format("Character{}", id));
      // The index rises only for rows that are made. With ids 5, 7 and 9, and no user info for 7,
      // the rows get 0 and 1.
      rows.push_back(StartRoutine(GenerateHollinFriendData(made, std::move(user), index++)));
    }
  }
  // The pictures load side by side, and this ends when the last row's routine has stopped, whether
  // it succeeded or not. With no rows it ends at once.
  co_await WaitUntil([&rows] { return std::ranges::none_of(rows, &Routine::IsRunning); });
}

Ref<Transform> FriendSceneController::OfMode(Mode mode) const {
  const size_t page = static_cast<size_t>(mode) - 1;
  return page < m_ModeScrollRoot.size() ? m_ModeScrollRoot[page] : Ref<Transform>{};
}

// Name and button are set before the first wait, so the row can be read and tapped while its
// pictures are still loading.
Task<> FriendSceneController::GenerateHollinFriendData(Ref<SceneObject> made,
                                                       std::shared_ptr<Data::User::UserInfoHollin> user, int index) {
  const Ref<Variables> row = made ? made->GetComponent<Variables>() : Ref<Variables>{};
  if (!row) co_return;
  row->Set("Character1Index", index);
  SetText(row, "Character1Name", user->UserName);
  SetText(row, "Character1NameSub", user->UserName);
  if (const Ref<JORVEL::Button> button = Part<JORVEL::Button>(row, "Character1Button")) {
    RxDisposable() += button->onClick.Add(this, [this, user] { ShowCharacterInfoDialog(user); });
  }
  const Key pictureAtlas = AddressableKeyHelper::ConvertFromAddress(CharacterAtlas(user->ListItemImageID));
  std::shared_ptr<Sprite> picture;
  std::shared_ptr<Sprite> panel;
  try {
    // The two loads share one try. If the first fails, the second is not started; if only the
    // second fails, the picture is still shown without its panel.
    picture = co_await LoadSprite(pictureAtlas, CharacterSprite(user->ListItemImageID));
    panel = co_await LoadSprite(Key::FriendHOLLINPanel, PanelSprite(user->FriendFrameID));
  } catch (const Cancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning("The pictures of character friend {} did not load: {}", user->ListItemImageID, error.what());
  }
  if (const Ref<Image> image = Part<Image>(row, "Character1Image"); image && picture) image->SetSprite(picture);
  if (const Ref<Image> frame = Part<Image>(row, "Character1Panel"); frame && panel) frame->SetSprite(panel);
  // Rows arrive here in the order their loads finish. The list order is held by Character1Index,
  // not by the place in this vector.
  m_HollinFriendsListItemList.push_back(row);
}

Task<std::shared_ptr<Sprite>> FriendSceneController::LoadSprite(AddressableKeyEnum key, std::string spriteName) {
  if (!m_SpriteContainer) co_return co_await LoadFromManagerAsync(key, spriteName);
  // Noted before the wait and once for every call, duplicates included, so that
  // ReleaseListResources makes one release for each Get, also for one that failed.
  m_CacheLoadedSpriteName[key].push_back(spriteName);
  co_return co_await m_SpriteContainer->Get(key, spriteName);
}

Task<std::shared_ptr<Sprite>> FriendSceneController::LoadFromManagerAsync(AddressableKeyEnum key,
                                                                          std::string spriteName) {
  // Sprites are cached by name alone, so a name must not stand for different pictures in two
  // atlases.
  if (const auto cached = m_CachedSprite.find(spriteName); cached != m_CachedSprite.end()) co_return cached->second;
  if (!m_CachedAtlas.contains(key)) {
    const std::shared_ptr<SpriteAtlas> atlas = co_await ResManager::Instance().Load<SpriteAtlas>(key);
    // An empty result is stored too, and the key is then not loaded again until
    // ReleaseListResources clears the cache. A load that throws stores nothing.
    m_CachedAtlas[key] = atlas;
  }
  const std::shared_ptr<SpriteAtlas>& atlas = m_CachedAtlas[key];
  std::shared_ptr<Sprite> sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
  // A sprite that was not found is not cached, so the next call asks the atlas again.
  if (sprite) m_CachedSprite[spriteName] = sprite;
  co_return sprite;
}

// Gives back what LoadSprite took and destroys the character rows. The noted names are needed for
// the release, so they are cleared only after it.
void FriendSceneController::ReleaseListResources() {
  if (m_SpriteContainer) {
    for (const auto& [key, names] : m_CacheLoadedSpriteName) {
      for (const std::string& name : names) m_SpriteContainer->ReleaseIfNeed(key, name);
    }
  }
  m_CacheLoadedSpriteName.clear();
  m_CachedSprite.clear();
  m_CachedAtlas.clear();
  m_UserListItemPool.clear();
  for (const Ref<Variables>& row : m_HollinFriendsListItemList) {
    if (row) row->sceneObject().Destroy();
  }
  m_HollinFriendsListItemList.clear();
}

}  // namespace jorvel
