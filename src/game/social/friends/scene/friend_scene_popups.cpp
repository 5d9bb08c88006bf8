// What the friends screen opens over itself: the search, the two info popups and the share.

#include "engine/ui/widgets/input_field.h"
#include "game/actionlog/action_log_manager.h"
#include "game/flow/game_main.h"
#include "game/native/qtx_native.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/friends/popups/character_info_popup.h"
#include "game/social/friends/popups/user_info_popup.h"
#include "game/social/friends/scene/friend_scene_controller.h"
#include "game/social/sharing/share_util.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using Mode = FriendSceneController::Mode;

bool Holds(const FriendManager::UserList& users, const std::string& friendId) {
  return std::ranges::any_of(users, [&friendId](const auto& user) { return user->FriendID == friendId; });
}

}  // namespace

// ---- The search

void FriendSceneController::OnClick_Search() {
  // Counts only while the search page is the settled state, so a tap during a change of page does
  // nothing.
  if (m_CurrentState != State::SearchList || IsBusy()) return;
  if (GameMain::Instance().OfflineMode) return ShowOfflineWarning();
  const std::string text = m_SearchFriendIdInputField ? m_SearchFriendIdInputField->text() : "";
  // A new search ends the wait of the one before.
  StartTask(GetCancellationToken(std::string(SEARCH_FRIEND_CONNECT_CT_KEY), true),
            [this, text] { return SearchFriend(text); });
}

// Text of any other length than a friend code does not go to the manager and ends in the same
// popup as a code that nobody has. The length is counted in bytes.
Task<> FriendSceneController::SearchFriend(std::string text) {
  User found;
  if (text.size() == FriendManager::FRIEND_CODE_LENGTH) {
    // True from the second search for the same text on. It is passed on so that the manager can
    // answer from what it has already fetched.
    const bool cacheOnly = m_CachedSearchFriendID.contains(text);
    found = co_await FriendManager::Instance().ConnectSearchUserAsync(text, cacheOnly);
  }
  // Noted whether or not somebody was found, but only after the wait: a search that was cancelled
  // or threw is not noted, so the next try is not limited to the cache.
  m_CachedSearchFriendID.insert(text);
  if (found) co_return ShowUserInfoDialog(Mode::SearchList, found);
  // The manager finds nobody for the player's own code, which is no mistyped code.
  const char* why = text == ThePlayer().FriendCode ? "COMMON_FRIEND_SEARCH_OWN" : "COMMON_FRIEND_SEARCH_FAILURE";
  // Marks the screen as covered by a popup until the wait below has ended.
  m_IsOpenRuntimeDialog = true;
  const PopupResult shown = co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      Key::CommonPopupSS, PopupManager::CloseType::Back, [why](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("COMMON_CONFIRM"),
                        LocalizeManager::GetWording(why));
      });
  (void)shown;
  m_IsOpenRuntimeDialog = false;
}

// ---- The info popups

void FriendSceneController::ShowUserInfoDialog(Mode mode, User user) {
  if (!user) return;
  m_IsOpenRuntimeDialog = true;
  // Also when the popup cannot be loaded, the screen is free again at the end.
  StartRoutine([this, mode, user]() -> Task<> {
    co_await PopupManager::Instance().ShowAndWait<UserInfoPopup>(
        Key::UserInfoPopup, PopupManager::CloseType::Back, Bind(this, [this, mode, user](UserInfoPopup& popup) {
          FriendManager& friends = FriendManager::Instance();
          // Friendship and open request are looked up when the popup is set up, not at the tap, so
          // a change during loading is still seen.
          popup.InitPopup(user, Holds(friends.Friend(), user->FriendID), Holds(friends.Requesting(), user->FriendID),
                          false);
          m_DialogDisp += popup.OnDisown.Add(this, [this, mode](const User& gone) {
            // The user leaves the friend page whichever page the popup was opened from. When that
            // page is still the current one, it is also entered anew.
            RemoveListUserIfNeeded(Mode::FriendList, gone->FriendID);
            if (mode == m_CurrentMode) StartChange(mode);
          });
          // A request sent from the popup makes the requesting page out of date, just as one sent
          // from a row does in RequestFromRow.
          m_DialogDisp += popup.OnRequest.Add(this, [this](const User&) { ResetUserList(Mode::RequestingList); });
        }));
    m_IsOpenRuntimeDialog = false;
  });
}

// Unlike the popup for players, this one changes nothing on the pages, so it needs no handlers in
// m_DialogDisp.
void FriendSceneController::ShowCharacterInfoDialog(std::shared_ptr<Data::User::UserInfoHollin> character) {
  if (!character) return;
  m_IsOpenRuntimeDialog = true;
  StartRoutine([this, character]() -> Task<> {
    co_await PopupManager::Instance().ShowAndWait<CharacterInfoPopup>(
        Key::CharacterInfoPopup, PopupManager::CloseType::Back,
        [character](CharacterInfoPopup& popup) { popup.InitPopup(character); });
    m_IsOpenRuntimeDialog = false;
  });
}

// ---- The share

void FriendSceneController::OnClick_Share() {
  if (IsIdle()) Share();
}

void FriendSceneController::Share() {
  QTXNative::NativeGC();
  // Set only for the length of this call, since nothing here waits. The post is logged without
  // asking how it ended.
  mShareProcessing = true;
  ShareUtil::Post(ShareUtil::Invitation());
  ActionLogManager::Send_sns_posts({.type = 0, .place = ActionLog::SharePlace::Friends}, true);
  QTXNative::NativeGC();
  mShareProcessing = false;
}

}  // namespace jorvel
