// Another player's profile card with one action: send a friend request, or end the friendship. Opened by the rows of
// the friends screen and its search, by the mail box's rows, and by the players standing on the city map.
//
//   PopupManager::Instance().Show<UserInfoPopup>(AddressableKeyEnum::UserInfoPopup, CloseType::Back,
//       Bind(this, [this, user](UserInfoPopup& popup) {
//         popup.InitPopup(user, isFriend, requested, false);
//         popup.OnDisown.Add(this, [this](const UserInfoPopup::User& gone) { Forget(gone); });
//       }));
//
// It cannot be closed while the card is being filled or a call to the server runs. The buttons change only once the
// server has agreed.
#pragma once

#include "game/save/player/user_info.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;
class Transform;
class UserInfoItem;
namespace JORVEL {
class Button;
}

class UserInfoPopup : public PopupBase {
 public:
  enum class State : int32_t { none = 0, INIT, IDLE, BACK, CONNECTING };
  using User = std::shared_ptr<Data::User::UserInfoOther>;

  // `isPending`: a request that the user has sent the player, which the mail box answers; the popup then has no
  // action. Ignored while the popup is showing.
  void InitPopup(User other, bool isFriend, bool requested, bool isPending);
  // Waits, while busy, for the first frame in which it is not.
  void Open(bool autoLock) override;

  bool IsBusy() const;
  State CurrentState() const { return m_CurrentState; }
  bool TryChangeState(State state);
  Ref<UserInfoItem> InfoItem() const { return m_InfoItem; }

  Event<> OnClosing;
  // The friendship has ended, or a request has been sent, from this popup.
  Event<User> OnDisown;
  Event<User> OnRequest;

  static void Describe(ComponentFields<UserInfoPopup>& f);

 private:
  enum class Role { Requesting, Disown, Request };

  void Awake() override;
  void OnDestroy() override;
  Task<> MakeCard();
  Task<> FillCard();
  void SetRole(Role role);
  void OnClick_Close();
  void OnClick_Action();
  Task<> Disown();
  Task<> Request();

  Ref<Transform> m_Root;
  Ref<Text> m_UserName;
  Ref<Image> m_FriendIcon;
  Ref<JORVEL::Button> m_RequestButton;
  Ref<Text> m_RequestButtonText;
  Ref<JORVEL::Button> m_CloseButton;

  bool m_AwakeAsyncInited = false;
  State m_CurrentState = State::none;
  Role m_Role = Role::Request;
  User m_Other;
  Ref<UserInfoItem> m_InfoItem;
  Subscriptions m_PositiveButtonDisp;
  Routine m_OpenDisp;
  Routine m_Filling;
};

}  // namespace jorvel
