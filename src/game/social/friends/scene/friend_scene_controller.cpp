/*
 * Runs the friends screen as a state machine with one lock, m_CanChangeState. Taps, swipes and the
 * back key ask for a change; ChangeStateAsync takes the lock, tells the listeners of the exit and
 * the entry, and starts the new state's entry routine, which gives the lock back when it is done.
 * Awake starts Initialize, which loads the row templates and then moves on to the page chosen
 * through SetAwakeMode. Each page's entry switches the tabs and covers, and fetches and builds its
 * rows only if that has not been done yet.
 */
#include "game/social/friends/scene/friend_scene_controller.h"

#include "engine/async/wait.h"
#include "engine/input/input.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/scene/updates.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets/input_field.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/core/define/jorvel.h"
#include "game/core/lifetime/game_static.h"
#include "game/core/variables/variables.h"
#include "game/flow/game_main.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/net/popups/server_state_popups.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/shop/popups/shop_popup.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/friends/scene/game_state_friend.h"
#include "game/ui/scroll/snap_scroll_rect.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Mode = FriendSceneController::Mode;
using State = FriendSceneController::State;

// Held outside the controller, because it is written before the screen exists; the defaults serve
// when SetAwakeMode was not called.
struct AwakeSettings {
  Mode mode = Mode::FriendList;
  GameStateManager::GameStateType backState = GameStateManager::GameStateType::City;
};

// In scroll order: Awake takes the page at index h from here, so index 2 is RequestingList.
constexpr std::array kModes{Mode::FriendList, Mode::SearchList, Mode::RequestingList};

// FriendList (1) gives 0 and RequestingList (3) gives 2. Mode::none wraps round to the largest
// size_t, which ForMode's bound check turns into a null Ref.
size_t Page(Mode mode) { return static_cast<size_t>(mode) - 1; }

template <class T>
Ref<T> ForMode(const std::vector<Ref<T>>& list, Mode mode) {
  const size_t page = Page(mode);
  return page < list.size() ? list[page] : Ref<T>{};
}

}  // namespace

REGISTER_COMPONENT(FriendSceneController);

void FriendSceneController::Describe(ComponentFields<FriendSceneController>& f) {
  f("m_ScrollHorizontal", &FriendSceneController::m_ScrollHorizontal);
  f("m_ModeSelectorButtons", &FriendSceneController::m_ModeSelectorButtons);
  f("m_ModeSelectorButtonCanvasGroup", &FriendSceneController::m_ModeSelectorButtonCanvasGroup);
  f("m_ModeSelectingButtonCanvasGroup", &FriendSceneController::m_ModeSelectingButtonCanvasGroup);
  f("m_ModeScrollRoot", &FriendSceneController::m_ModeScrollRoot);
  f("m_ListFriendNumText", &FriendSceneController::m_ListFriendNumText);
  f("m_ListFriendHollinLabel", &FriendSceneController::m_ListFriendHollinLabel);
  f("m_SearchFriendIdInputField", &FriendSceneController::m_SearchFriendIdInputField);
  f("m_DisablePanelList", &FriendSceneController::m_DisablePanelList);
  f("m_emptyMessage_Friend", &FriendSceneController::m_emptyMessage_Friend);
  f("m_emptyMessage_Request", &FriendSceneController::m_emptyMessage_Request);
  f.Handler("OnClick_Leave", &FriendSceneController::OnClick_Leave);
  f.Handler("OnClick_Share", &FriendSceneController::OnClick_Share);
  f.Handler("OnClick_Search", &FriendSceneController::OnClick_Search);
  f.Handler("OnClick_TabFriend", &FriendSceneController::OnClick_TabFriend);
  f.Handler("OnClick_TabSearch", &FriendSceneController::OnClick_TabSearch);
  f.Handler("OnClick_TabRequesting", &FriendSceneController::OnClick_TabRequesting);
}

void FriendSceneController::SetAwakeMode(Mode mode, GameStateType backState) {
  GameStatic<AwakeSettings>() = {mode, backState};
}

Mode FriendSceneController::AwakeMode() { return GameStatic<AwakeSettings>().mode; }

FriendSceneController::GameStateType FriendSceneController::BackState() {
  return GameStatic<AwakeSettings>().backState;
}

State FriendSceneController::ListState(Mode mode) {
  switch (mode) {
    case Mode::SearchList: return State::SearchList;
    case Mode::RequestingList: return State::RequestingList;
    default: return State::FriendList;
  }
}

// ---- Creation and the end

void FriendSceneController::Awake() {
  WakeOnInput(*this);
  SceneVariables::SetInstance(GetComponent<SceneVariables>());
  if (const Ref<SceneVariables> variables = SceneVariables::Instance()) {
    m_SpriteContainer = variables->Get<SpriteContainer>("SpriteContainer");
  }
  // Indexing makes an empty entry for each page, so later code finds all three keys.
  for (const Mode mode : kModes) {
    m_CacheUserDataList[mode];
    m_ListButtonDisp[mode];
  }
  if (m_ScrollHorizontal) {
    RxDisposable() += m_ScrollHorizontal->SetOnChangeIndexCB(Bind(this, [this](int h, int /*v*/) {
      if (h >= 0 && h < kPageCount) StartChange(kModes[static_cast<size_t>(h)]);
    }));
  }
  // Must come before StartChange: the flag starts false, and ChangeStateAsync would refuse
  // Initialize.
  m_CanChangeState = true;
  StartChange(State::Initialize);
}

void FriendSceneController::OnDestroy() {
  ReleaseListResources();
  m_StateDisp.Dispose();
  m_DialogDisp.Dispose();
  if (m_SpriteContainer) m_SpriteContainer->Clear();
  // Cleared only while it is still this screen's own, so variables that another scene has set
  // meanwhile stay.
  if (SceneVariables::Instance() == GetComponent<SceneVariables>()) SceneVariables::SetInstance(nullptr);
  GameStatic<AwakeSettings>().mode = Mode::FriendList;
}

// ---- The state machine

Task<bool> FriendSceneController::ChangeStateAsync(State state, CancellationToken ct) {
  // A change asked for during another one is dropped, not queued. The lock taken here is given
  // back by the state's entry, so a result of true means that the entry was started, not that it
  // has finished.
  if (!m_CanChangeState || state == State::none) co_return false;
  m_CanChangeState = false;
  m_CanEnterState = false;
  const State old = m_CurrentState;
  m_OnStateExit.Emit(old, state);
  // The screen's own handling of the exit is done at once; the wait is for listeners that take longer.
  m_CanEnterState = true;
  co_await WithCancellation(ct, WaitUntil([this] { return m_CanEnterState; }));
  // Drops what the state being left had subscribed, before the new state's entry can add its own.
  m_StateDisp.Clear();
  m_CurrentState = state;
  m_OnStateEnter.Emit(state);
  OnEnterState(state);
  co_return true;
}

Task<bool> FriendSceneController::ChangeStateAsync(Mode mode, CancellationToken ct) {
  // This overload is no coroutine, so a small one supplies the finished false. It captures
  // nothing, so it needs nothing from the lambda object, which dies with this statement.
  if (mode == Mode::none) return []() -> Task<bool> { co_return false; }();
  return ChangeStateAsync(ListState(mode), std::move(ct));
}

void FriendSceneController::StartChange(State state) {
  StartRoutine([this, state]() -> Task<> { co_await ChangeStateAsync(state, GetCancellationToken("StateChange")); });
}

void FriendSceneController::StartChange(Mode mode) {
  if (mode == Mode::none) return;
  StartChange(ListState(mode));
}

void FriendSceneController::OnEnterState(State state) {
  // Whatever an entry does, it must not leave the screen locked: a failure unlocks it.
  const auto run = [this](Task<> entry) {
    StartRoutine([this, entry = std::move(entry)]() mutable -> Task<> {
      try {
        co_await std::move(entry);
      } catch (const Cancelled&) {
        throw;
      } catch (const std::exception& error) {
        Log::Error("The friends screen could not enter a state: {}", error.what());
        // m_CurrentState stays at the state that failed; only the lock is lifted, so the player
        // can go to another page or leave.
        m_CanChangeState = true;
      }
    });
  };
  switch (state) {
    case State::Initialize: return run(OnInitialize_Enter());
    case State::FriendList: return run(OnFriendList_Enter());
    case State::SearchList: return run(OnSearchList_Enter());
    case State::RequestingList: return run(OnRequestingList_Enter());
    // Leaves m_CanChangeState false, so tabs, the back key and further changes are refused while
    // the game state changes.
    case State::GotoCity: return OnGotoCity_Enter();
    case State::BuyHeart:
    case State::BuyCoin: return OnBuyShop_Enter();
    default: m_CanChangeState = true;
  }
}

Task<> FriendSceneController::OnInitialize_Enter() {
  co_await WaitUntil([] {
    const auto& icons = Masters().mPlayerIconDatas;
    return icons && !icons->datas.empty();
  });
  m_AsyncLoaded = {};
  FriendManager& friends = FriendManager::Instance();
  friends.ResetConnectTime(FriendManager::ConnectType::GetUsersRecommend);
  friends.ResetConnectTime(FriendManager::ConnectType::GetUsersSearch);

  ResManager& res = ResManager::Instance();
  res.AddressableLoadAsset<Prefab>(Key::UserScrollItem,
                                   Bind(this,
                                        [this](std::shared_ptr<Prefab> prefab) {
                                          if (prefab) MakePools(prefab);
                                          // Set even when the prefab is missing: no pools are made
                                          // then, but Initialize goes on.
                                          m_AsyncLoaded[static_cast<size_t>(AsyncLoadObject::UserListItemBase)] = true;
                                        }),
                                   ResManager::CachePriority::Scene);
  res.AddressableLoadAsset<Prefab>(Key::HollinFriendsScrollItem,
                                   Bind(this,
                                        [this](std::shared_ptr<Prefab> prefab) {
                                          // Building the character rows is a task of its own, so
                                          // the flag waits for its end, and the first page is
                                          // entered only after that.
                                          StartRoutine([this, prefab]() -> Task<> {
                                            co_await GenerateHollinFriends(prefab);
                                            m_AsyncLoaded[static_cast<size_t>(AsyncLoadObject::HollinListItemBase)] =
                                                true;
                                          });
                                        }),
                                   ResManager::CachePriority::Scene);
  if (m_SearchFriendIdInputField) m_SearchFriendIdInputField->SetText("");
  co_await WaitUntil([this] { return m_AsyncLoaded[0] && m_AsyncLoaded[1]; });

  // Unlocked first, or StartChange would be refused. With SetAwakeMode(SearchList) Page gives 1,
  // the scroll jumps there and State::SearchList is entered.
  m_CanChangeState = true;
  const Mode awake = AwakeMode();
  if (m_ScrollHorizontal) m_ScrollHorizontal->SetHIndexImmediate(static_cast<int>(Page(awake)));
  StartChange(ListState(awake));
  m_IsInit = true;

  // The first page does not wait for this part; only the offline warning is held back until the
  // change of game state is over.
  const Ref<GameStateFriend> gameState = GameStateManager::Instance().GameState.As<GameStateFriend>();
  if (gameState) {
    co_await WaitWhile(
        [gameState] { return (gameState && gameState->IsBusy()) || GameStateManager::Instance().IsBusy(); });
  }
  if (GameMain::Instance().OfflineMode) ShowOfflineWarning();
}

Task<> FriendSceneController::OnFriendList_Enter() {
  RefreshFriendEmptyNotice();
  SetMode(Mode::FriendList);
  OnDisableFilterSwitcher(Mode::FriendList);
  // Rows are built only while the page is not in m_CacheConnectedList, so coming back to a built
  // page costs no server call.
  if (!m_CacheConnectedList.contains(Mode::FriendList)) {
    FriendManager& friends = FriendManager::Instance();
    if (!friends.HaveConnected(FriendManager::ConnectType::GetFrields)) co_await friends.ConnectFriendUserAsync();
    // A copy, so the reversal leaves the manager's order alone: a, b, c there is shown as c, b, a.
    UserList users = friends.Friend();
    std::ranges::reverse(users);
    GenerateList(Mode::FriendList, users, [this](const User&, Ref<Variables> row) { SetUpFriendRow(row); });
  }
  // Outside the block, so the count is brought up to date on a return to a page already built.
  RefreshFriendCount();
  // Only now, after any fetch, can the page be left; if the fetch throws, OnEnterState unlocks
  // instead.
  m_CanChangeState = true;
}

Task<> FriendSceneController::OnSearchList_Enter() {
  SetMode(Mode::SearchList);
  OnDisableFilterSwitcher(Mode::SearchList);
  // A text of blanks only gives npos and counts as not typed. With a code typed, the
  // recommendations are not built, so they do not get in the way of a search.
  const bool typed = m_SearchFriendIdInputField &&
                     m_SearchFriendIdInputField->text().find_first_not_of(" \t\r\n") != std::string::npos;
  if (!m_CacheConnectedList.contains(Mode::SearchList) && !typed) {
    FriendManager& friends = FriendManager::Instance();
    if (!friends.HaveConnected(FriendManager::ConnectType::GetUsersRecommend)) {
      co_await friends.ConnectRecommendUserAsync();
    }
    GenerateList(Mode::SearchList, friends.Recommend(),
                 [this](const User& user, Ref<Variables> row) { SetUpSearchRow(user, row); });
  }
  m_CanChangeState = true;
}

Task<> FriendSceneController::OnRequestingList_Enter() {
  RefreshRequestEmptyNotice();
  SetMode(Mode::RequestingList);
  OnDisableFilterSwitcher(Mode::RequestingList);
  if (!m_CacheConnectedList.contains(Mode::RequestingList)) {
    FriendManager& friends = FriendManager::Instance();
    if (!friends.HaveConnected(FriendManager::ConnectType::GetFriendRequestsFromMe)) {
      co_await friends.ConnectRequestingUserAsync();
    }
    GenerateList(Mode::RequestingList, friends.Requesting(),
                 [this](const User& user, Ref<Variables> row) { SetUpRequestingRow(user, row); });
  }
  m_CanChangeState = true;
}

void FriendSceneController::OnGotoCity_Enter() { TransitionOtherGameState(BackState()); }

void FriendSceneController::TransitionOtherGameState(GameStateType state) {
  if (state == GameStateType::Friend) return;
  SoundManager::Instance().Play(Key::JV_SE_004, {.port = Define::Jorvel::Port::SE4, .priority = 10});
  GameStateManager& states = GameStateManager::Instance();
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                      GameStateManager::FadeType::TIPS, GameStateManager::TipsDisplay::PuzzleOther);
  states.SetNextGameState(state, false, true);
}

// The screen stays locked while the shop is open. The callback unlocks first, then goes back to
// m_CurrentMode, which only SetMode changes and so still names the page shown before.
void FriendSceneController::OnBuyShop_Enter() {
  ShopPopup::Show(ShopPopup::StartMode::PURCHASE, {}, Bind(this, [this](bool, bool) {
                    m_CanChangeState = true;
                    StartChange(m_CurrentMode);
                  }));
}

// ---- Tabs, covers and notices

void FriendSceneController::SetMode(Mode mode) {
  // Each tab has two looks, and one of them is active at a time: the selecting one for the given
  // mode, the selector one for the others.
  for (const Mode each : kModes) {
    if (const Ref<CanvasGroup> off = ForMode(m_ModeSelectorButtonCanvasGroup, each)) {
      off->sceneObject().SetActive(each != mode);
    }
    if (const Ref<CanvasGroup> on = ForMode(m_ModeSelectingButtonCanvasGroup, each)) {
      on->sceneObject().SetActive(each == mode);
    }
  }
  const Mode previous = std::exchange(m_CurrentMode, mode);
  // The first call belongs to the page the screen opens on, so it makes no sound; the flag is used
  // up here.
  if (std::exchange(m_IsAwakeChangeMode, false)) {
    m_UseDirectSelectMode = false;
    return;
  }
  // A tab tap plays JV_SE_003 and a swipe JV_SE_021; entering the same page again, as after the
  // shop, plays nothing.
  if (mode != previous) {
    SoundManager::Instance().Play(m_UseDirectSelectMode ? Key::JV_SE_003 : Key::JV_SE_021,
                                  {.port = Define::Jorvel::Port::SE1});
  }
  m_UseDirectSelectMode = false;
}

void FriendSceneController::OnClick_Tab(Mode mode) {
  if (!IsIdle() || mode == m_CurrentMode || !ForMode(m_ModeSelectorButtons, mode)) return;
  // Set only once the tap has passed the tests, as a refused tap must not change the sound of the
  // next swipe. SetMode reads it when the state is entered.
  m_UseDirectSelectMode = true;
  if (m_ScrollHorizontal) m_ScrollHorizontal->SetHIndexImmediate(static_cast<int>(Page(mode)));
  StartChange(mode);
}

void FriendSceneController::OnDisableFilterSwitcher(Mode mode) {
  for (size_t i = 0; i < m_DisablePanelList.size(); ++i) {
    // Entry i belongs to the page with mode value i + 1: for SearchList (2), entry 1 is switched
    // off and entries 0 and 2 are switched on.
    if (m_DisablePanelList[i]) m_DisablePanelList[i]->SetActive(i + 1 != static_cast<size_t>(mode));
  }
}

void FriendSceneController::RefreshFriendEmptyNotice() {
  if (!m_emptyMessage_Friend) return;
  // One character friend is enough to hide the notice, even with no player friends.
  const bool empty = FriendManager::Instance().Friend().empty() &&
                     Data::UserData::Instance().mPlayer->FriendHollinCharacterList.empty();
  m_emptyMessage_Friend->sceneObject().SetActive(empty);
}

void FriendSceneController::RefreshRequestEmptyNotice() {
  if (m_emptyMessage_Request) {
    m_emptyMessage_Request->sceneObject().SetActive(FriendManager::Instance().Requesting().empty());
  }
}

void FriendSceneController::RefreshFriendCount() {
  if (!m_ListFriendNumText) return;
  m_ListFriendNumText->SetText(fmt::format("{}/{}", FriendManager::Instance().Friend().size(),
                                           Data::UserData::Instance().mPlayer->FriendMaxNum));
}

void FriendSceneController::ShowOfflineWarning() {
  PopupManager::Instance().Show<OfflineWarningPopup>(
      Key::OfflineWarningPopup, PopupManager::CloseType::Back,
      [](OfflineWarningPopup& popup) { popup.InitPopup({}, OfflineWarningPopup::MODE::NORMAL); });
}

// ---- The buttons

void FriendSceneController::OnClick_Leave() {
  if (IsIdle()) StartChange(State::GotoCity);
}

void FriendSceneController::Update() {
  // The back key leaves once a visit, and only from an idle screen: a popup of the screen has it first. Between the
  // player's moves there is nothing to look at.
  RestUpdates(*this);
  // IsIdle does not cover the offline warning, which sets no flag of the screen, so the popup
  // count is tested too. m_LeftByBackKey is set before the change and not reset here, so a second
  // press does nothing.
  if (!m_LeftByBackKey && IsIdle() && GameMain::Instance().BackKeyTrg() &&
      PopupManager::Instance().GetActivePopupCount() == 0) {
    m_LeftByBackKey = true;
    StartChange(State::GotoCity);
  }
}

}  // namespace jorvel
