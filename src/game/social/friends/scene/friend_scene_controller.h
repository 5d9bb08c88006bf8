// The friends screen, the Friend game state's: three pages side by side on a snap scroll, one tab each. The friend
// page lists the player's friends and, under them, the story characters befriended in the city; the search page lists
// recommended players and finds one by friend code; the requesting page lists the requests the player may withdraw.
// A player row opens the user info popup, a character row the character info popup. Requests that others sent are the
// mail box's.
//
// All friend data comes from `FriendManager`; the screen itself asks the server for nothing. A page is built once a
// visit, from the manager's list as it then stands.
//
//   FriendSceneController::SetAwakeMode(FriendSceneController::Mode::SearchList, GameStateType::City);
//   GameStateManager::Instance().SetNextGameState(GameStateType::Friend);
#pragma once

#include <map>
#include <set>

#include "engine/async/event.h"
#include "game/core/scene/component_ex.h"
#include "game/flow/game_state_manager.h"
#include "game/save/player/user_info.h"

namespace jorvel {

class CanvasGroup;
class Image;
class InputField;
class Prefab;
class SnapScrollRect;
class Sprite;
class SpriteAtlas;
class SpriteContainer;
class Text;
class Variables;
enum class AddressableKeyEnum : int32_t;
namespace JORVEL {
class Button;
}

class FriendSceneController : public Types::ComponentEx {
 public:
  enum class State : int32_t {
    none = 0,
    Initialize,
    FriendList,
    SearchList,
    RequestingList,
    GotoCity,
    BuyHeart,
    BuyCoin,
  };
  // A page; its index on the scroll is one less.
  enum class Mode : int32_t { none = 0, FriendList, SearchList, RequestingList };
  // The two templates that Initialize waits for.
  enum class AsyncLoadObject : int32_t { UserListItemBase = 0, HollinListItemBase };
  using GameStateType = GameStateManager::GameStateType;
  using User = std::shared_ptr<Data::User::UserInfoOther>;
  using UserList = std::vector<User>;

  static constexpr std::string_view SEARCH_FRIEND_CONNECT_CT_KEY = "SearchFriendConnectCancellationTokenKey";
  static constexpr int kPageCount = 3;

  // The rows of one page, reused from one build to the next. A returned row is inactive, and keeps its place among the
  // page's children.
  class UserListItemPool {
   public:
    UserListItemPool(std::shared_ptr<const Prefab> prefab, Ref<Transform> container);
    ~UserListItemPool() { Clear(); }
    UserListItemPool(const UserListItemPool&) = delete;
    UserListItemPool& operator=(const UserListItemPool&) = delete;

    // Null when no row can be made.
    Ref<Variables> Rent();
    void Return(const Ref<Variables>& row);
    // Destroys the rows that it keeps.
    void Clear();

   private:
    std::shared_ptr<const Prefab> m_Prefab;
    Ref<Transform> m_Container;
    std::vector<Ref<Variables>> m_Kept;
  };

  // The page to open on and the state to leave for; call it before changing to the Friend state. The page goes back
  // to the friend page when the screen ends; the way back stays.
  static void SetAwakeMode(Mode mode, GameStateType backState);
  static Mode AwakeMode();
  static GameStateType BackState();

  State CurrentState() const { return m_CurrentState; }
  Mode CurrentMode() const { return m_CurrentMode; }
  // A change of state is under way, a popup of the screen is open, or the share runs.
  bool IsBusy() const { return !m_CanChangeState || m_IsOpenRuntimeDialog || mShareProcessing; }
  bool IsInit() const { return m_IsInit; }
  Event<State>& OnStateEnter() { return m_OnStateEnter; }
  Event<State, State>& OnStateExit() { return m_OnStateExit; }

  Task<bool> ChangeStateAsync(State state, CancellationToken ct);
  Task<bool> ChangeStateAsync(Mode mode, CancellationToken ct);

  // ---- Lists (friend_scene_lists.cpp)

  // Builds a page's rows and hands each to `setUp`.
  void GenerateList(Mode mode, const UserList& users, const std::function<void(const User&, Ref<Variables>)>& setUp);
  // Empties a page and forgets that it was built.
  void ResetUserList(Mode mode);
  void RemoveListUserIfNeeded(Mode mode, std::string_view friendCode);
  void RemoveListUserIfNeeded(Mode mode, const Ref<Variables>& row);
  // The rows a page shows now, from its top.
  std::vector<Ref<Variables>> ShownRows(Mode mode) const;
  const std::vector<Ref<Variables>>& HollinFriendsListItemList() const { return m_HollinFriendsListItemList; }

  // ---- Popups (friend_scene_popups.cpp)

  void ShowUserInfoDialog(Mode mode, User user);
  void ShowCharacterInfoDialog(std::shared_ptr<Data::User::UserInfoHollin> character);
  void Share();

  static void Describe(ComponentFields<FriendSceneController>& f);

 private:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  bool IsIdle() const { return !IsBusy(); }
  void StartChange(State state);
  void StartChange(Mode mode);
  void OnEnterState(State state);
  static State ListState(Mode mode);

  Task<> OnInitialize_Enter();
  Task<> OnFriendList_Enter();
  Task<> OnSearchList_Enter();
  Task<> OnRequestingList_Enter();
  void OnGotoCity_Enter();
  void OnBuyShop_Enter();
  void TransitionOtherGameState(GameStateType state);

  void SetMode(Mode mode);
  void OnDisableFilterSwitcher(Mode mode);
  void RefreshFriendEmptyNotice();
  void RefreshRequestEmptyNotice();
  void RefreshFriendCount();
  void ShowOfflineWarning();

  Task<> SearchFriend(std::string text);
  void OnClick_Leave();
  void OnClick_Share();
  void OnClick_Search();
  void OnClick_Tab(Mode mode);
  void OnClick_TabFriend() { OnClick_Tab(Mode::FriendList); }
  void OnClick_TabSearch() { OnClick_Tab(Mode::SearchList); }
  void OnClick_TabRequesting() { OnClick_Tab(Mode::RequestingList); }

  // ---- Lists (friend_scene_lists.cpp)

  void MakePools(const std::shared_ptr<const Prefab>& prefab);
  void FillUserRow(Mode mode, const User& user, const Ref<Variables>& row);
  void SetUpFriendRow(const Ref<Variables>& row);
  void SetUpSearchRow(const User& user, const Ref<Variables>& row);
  void SetUpRequestingRow(const User& user, const Ref<Variables>& row);
  Task<> RequestFromRow(User user, Ref<Variables> row);
  Task<> WithdrawFromRow(User user, Ref<Variables> row);
  Task<> GenerateHollinFriends(std::shared_ptr<const Prefab> prefab);
  Task<> GenerateHollinFriendData(Ref<SceneObject> made, std::shared_ptr<Data::User::UserInfoHollin> user, int index);
  Ref<Transform> OfMode(Mode mode) const;
  Task<std::shared_ptr<Sprite>> LoadSprite(AddressableKeyEnum key, std::string spriteName);
  Task<std::shared_ptr<Sprite>> LoadFromManagerAsync(AddressableKeyEnum key, std::string spriteName);
  void ReleaseListResources();

  // The player's character friends, by the table's sorting order.
  static std::vector<int> SortedHollinFriends();

  Ref<SnapScrollRect> m_ScrollHorizontal;
  std::vector<Ref<JORVEL::Button>> m_ModeSelectorButtons;
  std::vector<Ref<CanvasGroup>> m_ModeSelectorButtonCanvasGroup;
  std::vector<Ref<CanvasGroup>> m_ModeSelectingButtonCanvasGroup;
  std::vector<Ref<Transform>> m_ModeScrollRoot;
  Ref<Text> m_ListFriendNumText;
  Ref<Transform> m_ListFriendHollinLabel;
  Ref<InputField> m_SearchFriendIdInputField;
  std::vector<Ref<SceneObject>> m_DisablePanelList;
  Ref<Transform> m_emptyMessage_Friend;
  Ref<Transform> m_emptyMessage_Request;
  Ref<SpriteContainer> m_SpriteContainer;

  State m_CurrentState = State::none;
  Mode m_CurrentMode = Mode::none;
  bool m_CanChangeState = false;
  bool m_CanEnterState = true;
  bool m_IsOpenRuntimeDialog = false;
  bool m_IsAwakeChangeMode = true;
  bool mShareProcessing = false;
  bool m_UseDirectSelectMode = false;
  bool m_IsInit = false;
  bool m_LeftByBackKey = false;
  std::set<std::string> m_CachedSearchFriendID;
  std::array<bool, 2> m_AsyncLoaded{};

  Event<State> m_OnStateEnter;
  Event<State, State> m_OnStateExit;
  // Live for one state, and for the open user info popup.
  Subscriptions m_StateDisp;
  Subscriptions m_DialogDisp;

  // Lists, by page.
  std::map<Mode, std::unique_ptr<UserListItemPool>> m_UserListItemPool;
  std::map<Mode, std::vector<Ref<Variables>>> m_CacheUserDataList;
  std::map<Mode, UserList> m_CacheConnectedList;
  std::map<Mode, Subscriptions> m_ListButtonDisp;
  std::vector<Ref<Variables>> m_HollinFriendsListItemList;
  std::map<AddressableKeyEnum, std::vector<std::string>> m_CacheLoadedSpriteName;
  std::map<std::string, std::shared_ptr<Sprite>> m_CachedSprite;
  std::map<AddressableKeyEnum, std::shared_ptr<SpriteAtlas>> m_CachedAtlas;
};

}  // namespace jorvel
