/*
 * Fills another player's card and runs one server action from it, with m_CurrentState as the gate.
 * Awake starts loading the card, while InitPopup stores the player, sets up the button and starts
 * a fill that waits for that card. Open holds the base popup back until the fill has set IDLE. A
 * click's action holds CONNECTING across its server call and then returns to IDLE; closing sets
 * BACK, from which InitPopup accepts a player again.
 */
#include "game/social/friends/popups/user_info_popup.h"

#include "engine/async/wait.h"
#include "engine/prefab/fields.h"
#include "engine/prefab/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/assets/res_manager.h"
#include "game/core/define/jorvel.h"
#include "game/flow/game_main.h"
#include "game/net/popups/server_state_popups.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/profile/user_info_item.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/button.h"
#include "game/ui/wording/localize_manager.h"
#include "game/ui/wording/player_name.h"

namespace jorvel {
namespace {

// Matches by FriendID, not by pointer, so another object for the same player counts too; an empty
// list gives false.
bool Holds(const FriendManager::UserList& users, const std::string& friendId) {
  return std::ranges::any_of(users, [&friendId](const auto& user) { return user->FriendID == friendId; });
}

void PlayActionSe() {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = Define::Jorvel::Port::SE3});
}

}  // namespace

REGISTER_COMPONENT(UserInfoPopup);

void UserInfoPopup::Describe(ComponentFields<UserInfoPopup>& f) {
  f.Base<PopupBase>();
  f("m_Root", &UserInfoPopup::m_Root).Optional();
  f("m_UserName", &UserInfoPopup::m_UserName).Optional();
  f("m_FriendIcon", &UserInfoPopup::m_FriendIcon).Optional();
  f("m_RequestButton", &UserInfoPopup::m_RequestButton).Optional();
  f("m_RequestButtonText", &UserInfoPopup::m_RequestButtonText).Optional();
  f("m_CloseButton", &UserInfoPopup::m_CloseButton).Optional();
  f.Handler("OnClick_Close", &UserInfoPopup::OnClick_Close);
  f.Handler("OnClick_Action", &UserInfoPopup::OnClick_Action);
}

// Also true before InitPopup and after a close, as only IDLE passes. Without a card it stays true,
// which is why Open and OnClick_Close test m_InfoItem as well.
bool UserInfoPopup::IsBusy() const { return m_CurrentState != State::IDLE || !m_AwakeAsyncInited || !m_InfoItem; }

bool UserInfoPopup::TryChangeState(State state) {
  if (m_CurrentState == state) return false;
  m_CurrentState = state;
  return true;
}

void UserInfoPopup::Awake() {
  // The card is made once and kept with the popup.
  StartTask(MakeCard());
}

void UserInfoPopup::OnDestroy() {
  m_PositiveButtonDisp.Dispose();
  m_InfoItem = nullptr;
}

Task<> UserInfoPopup::MakeCard() {
  const auto prefab = co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::UserInfoItem);
  if (prefab) {
    const Ref<Transform> parent = m_Root ? m_Root : Ref<Transform>(&transform());
    if (const Ref<SceneObject> card = ResManager::InstantiateGameObject(prefab, parent)) {
      m_InfoItem = card->GetComponent<UserInfoItem>();
      if (m_InfoItem) m_InfoItem->PresetShowContents(UserInfoItem::ShowMode::Other);
    }
  } else {
    Log::Warning("The user info popup has no card");
  }
  // Set with or without a card, because FillCard and Open wait for it and would otherwise never go
  // on.
  m_AwakeAsyncInited = true;
}

void UserInfoPopup::Open(bool autoLock) {
  // Ends an earlier wait, so that two calls in a row do not open the popup twice.
  m_OpenDisp.Stop();
  if (!IsBusy() || (m_AwakeAsyncInited && !m_InfoItem)) return PopupBase::Open(autoLock);
  m_OpenDisp = StartTask([this, autoLock]() -> Task<> {
    // A card that could not be made never stops being busy; the popup opens all the same, to be closed.
    co_await WaitUntil([this] { return !IsBusy() || (m_AwakeAsyncInited && !m_InfoItem); });
    PopupBase::Open(autoLock);
  });
}

void UserInfoPopup::InitPopup(User other, bool isFriend, bool requested, bool isPending) {
  if ((m_CurrentState != State::none && m_CurrentState != State::BACK) || !other) return;
  m_CurrentState = State::INIT;
  m_Other = std::move(other);
  if (m_RequestButton) {
    m_RequestButton->sceneObject().SetActive(!isPending);
    // The order matters: with both flags true the role is Requesting and the button is dead,
    // isFriend alone gives Disown, neither gives Request.
    if (!isPending) SetRole(requested ? Role::Requesting : isFriend ? Role::Disown : Role::Request);
  }
  if (m_UserName) {
    // Another player's name is shown as it was typed, never read as markup.
    m_UserName->SetRichText(false);
    m_UserName->SetText(ShownPlayerName(m_Other->UserName));
  }
  if (m_FriendIcon) m_FriendIcon->SetEnabled(isFriend);
  // A fill begun for an earlier player must not end later, as it would set IDLE while the new card
  // is still being filled.
  m_Filling.Stop();
  m_Filling = StartTask(FillCard());
}

Task<> UserInfoPopup::FillCard() {
  co_await WaitUntil([this] { return m_AwakeAsyncInited; });
  if (m_InfoItem) co_await m_InfoItem->InitContent(*m_Other, destroyToken(), m_Other->BestShotHash);
  m_CurrentState = State::IDLE;
}

// Needs m_RequestButton to be set. Only Requesting turns the button off, in three ways at once: no
// raycast, not enabled, not interactable. The other two roles turn all three back on.
void UserInfoPopup::SetRole(Role role) {
  m_Role = role;
  m_PositiveButtonDisp.Clear();
  const bool live = role != Role::Requesting;
  if (const Ref<Graphic> face = m_RequestButton->targetGraphic()) face->SetRaycastTarget(live);
  m_RequestButton->SetEnabled(live);
  m_RequestButton->SetInteractable(live);
  if (!m_RequestButtonText) return;
  switch (role) {
    case Role::Requesting:
      m_RequestButtonText->SetText(LocalizeManager::GetWording("COMMON_USER_FRIEND_REQUESTING"));
      break;
    case Role::Disown: m_RequestButtonText->SetText(LocalizeManager::GetWording("COMMON_USER_DO_FRIEND_DISOWN")); break;
    case Role::Request:
      m_RequestButtonText->SetText(LocalizeManager::GetWording("COMMON_USER_DO_FRIEND_REQUEST"));
      break;
  }
}

void UserInfoPopup::OnClick_Close() {
  // With a card, closing has to wait for IDLE. Without one IsBusy never ends, so the second test
  // lets the popup be closed.
  if (IsBusy() && m_InfoItem) return;
  OnClosing.Emit();
  m_CurrentState = State::BACK;
  Close();
}

void UserInfoPopup::OnClick_Action() {
  if (IsBusy() || m_Role == Role::Requesting) return;
  if (GameMain::Instance().OfflineMode) {
    PopupManager::Instance().Show<OfflineWarningPopup>(
        AddressableKeyEnum::OfflineWarningPopup, PopupManager::CloseType::Back,
        [](OfflineWarningPopup& popup) { popup.InitPopup({}, OfflineWarningPopup::MODE::NORMAL); });
    return;
  }
  StartRoutine(m_Role == Role::Disown ? Disown() : Request());
}

// Success is read from the friend list, not from the call: the button, the icon and OnDisown
// follow only if the player's FriendID is gone from it. A logged error runs on to the same test,
// so IDLE is restored.
Task<> UserInfoPopup::Disown() {
  m_CurrentState = State::CONNECTING;
  try {
    co_await FriendManager::Instance().ConnectKickFriendUserAsync(m_Other);
  } catch (const Cancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning("Ending a friendship failed: {}", error.what());
  }
  // The server client has explained a failure; the popup then still shows a friend.
  if (!Holds(FriendManager::Instance().Friend(), m_Other->FriendID)) {
    PlayActionSe();
    if (m_FriendIcon) m_FriendIcon->SetEnabled(false);
    if (m_InfoItem) m_InfoItem->DisconnectFriend();
    OnDisown.Emit(m_Other);
    SetRole(Role::Request);
  }
  m_CurrentState = State::IDLE;
}

// Unlike Disown, the sound comes at the tap and the call's own result decides. A logged failure
// leaves sent false, so the button keeps offering the request.
Task<> UserInfoPopup::Request() {
  PlayActionSe();
  m_CurrentState = State::CONNECTING;
  bool sent = false;
  try {
    sent = co_await FriendManager::Instance().ConnectRequestFriendAsync(m_Other);
  } catch (const Cancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning("A friend request failed: {}", error.what());
  }
  if (sent) {
    SetRole(Role::Requesting);
    OnRequest.Emit(m_Other);
  }
  m_CurrentState = State::IDLE;
}

}  // namespace jorvel
