// The mail box's pages of other players: the friends who have had no gift in this game day, each with a send button
// and the box's button that sends to all; and the requests that others have made, each to accept or refuse. A change
// shows on the page only once the server has made it.
#pragma once

#include "game/social/mail/box/mail_box_list.h"

namespace jorvel {

class CanvasGroup;
class Image;
class Text;

class MailBoxPopupSendScroll : public MailBoxPopupVerticalScrollBase {
 public:
  struct SendCell : MailBoxCell {
    SendCell(std::string id, const MailDataManager::InfoBase& from, std::function<void(const std::string&)> onClick);
    // The friend who logged in last comes first.
    int CompareTo(const MailBoxCell* other) const override;

    std::string FriendCode;
    std::string UserName;
    uint64_t LoginTime = 0;
    std::function<void()> OnClick;
  };

  void OnTogetherActionContents() override;
  void InitPopup() override;
  // True, with the warning shown, when the game is offline.
  static bool ShowOfflineDialogIfNeeded();

  static void Describe(ComponentFields<MailBoxPopupSendScroll>& f);

 private:
  void Awake() override;
  void SendOne(const std::string& id);
  Task<> SendAsync(std::vector<MailDataManager::GiftAddressee> addressees, bool toAll);

  Ref<CanvasGroup> m_CanvasGroupSended;
  Ref<CanvasGroup> m_CanvasGroupNoFriends;
  bool mSending = false;
};

class MailBoxPopupAcceptScroll : public MailBoxPopupVerticalScrollBase {
 public:
  enum class ResultType { Succeed = 1, Failed = 2 };

  struct AcceptCell : MailBoxCell {
    AcceptCell(std::string id, const MailDataManager::InfoBase& from);
    // Requests have no order of their own.
    int CompareTo(const MailBoxCell*) const override { return 0; }

    std::string FriendCode;
    std::string UserName;
    uint64_t LoginTime = 0;
  };

  void InitPopup() override;
  void UpdateEmptyStatus();
  // The row's buttons: each talks to the server, and the row changes only when that has worked.
  void Accept(const std::string& id);
  void Refuse(const std::string& id);

  // A request was accepted, so the send page has a new friend.
  Event<> OnAcceptPendingUser;

  static void Describe(ComponentFields<MailBoxPopupAcceptScroll>& f);

 private:
  void Awake() override;
  Task<> AcceptAsync(std::string id);
  Task<> RefuseAsync(std::string id);

  Ref<Transform> m_emptyMessage;
  bool mAnswering = false;
};

// A row of either page: the player's name, icon and last login, and its buttons.
class MailBoxPopupFriendItem : public MailBoxPopupItemBase {
 public:
  void OnUpdateItem(const std::shared_ptr<MailBoxCell>& data) override;

  static void Describe(ComponentFields<MailBoxPopupFriendItem>& f);

 private:
  void OnClick_Send();
  void OnClick_Accept();
  void OnClick_Denial();
  void OnClick_Icon();

  Ref<Text> m_TextUserName;
  Ref<Image> m_ImageIcon;
  Ref<Text> m_TextLastLoginDate;
  std::shared_ptr<MailBoxCell> mCell;
  bool mSendArmed = false;
  int mIconRequest = 0;
};

}  // namespace jorvel
