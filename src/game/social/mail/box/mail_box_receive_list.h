// The mail box's page of received mails: a row for each listed mail with its own receive button, and the box's button
// that receives all of them but the mails that must be taken one by one (support, stories and unlimited hearts).
// After a receipt it shows what came: a story, the receive show and the unlimited-hearts popup, or the list of items.
#pragma once

#include "game/core/define/language.h"
#include "game/social/mail/box/mail_box_list.h"

namespace jorvel {

class Image;
class Text;
class Sprite;

class MailBoxPopupReceiveScroll : public MailBoxPopupVerticalScrollBase {
 public:
  using ItemData = MailDataManager::ItemData;

  struct ReceiveCell : MailBoxCell {
    ReceiveCell(const MailDataManager::ReceiveShow& from, std::function<void(const std::string&)> onClick);

    // In the player's language, and chosen by whether the player is in Japan.
    std::string GetTitle() const;
    bool HasInfiniteHeart() const;
    // Support first, newest first; then what leaves soonest.
    int CompareTo(const MailBoxCell* other) const override;
    // Support, story and unlimited-hearts mails are received only one by one.
    bool IsHeldBack() const {
      return IsSupport || StoryDemoID != MailDataManager::ReceiveHide::kNoStoryDemo || HasInfiniteHeart();
    }

    // By language, then by whether the player is in Japan.
    std::map<LANGUAGE, std::map<bool, std::string>> m_Title;
    int IconID = 0;
    std::vector<ItemData> Item;
    bool IsSupport = false;
    int StoryDemoID = MailDataManager::ReceiveHide::kNoStoryDemo;
    DateTime LimitTime;
    DateTime ReceiveTime;
    std::string ForceDescText;
    std::function<void()> OnClick;
  };

  bool IsBusy() const override { return MailBoxPopupVerticalScrollBase::IsBusy() || m_HasChildEvent; }
  void OnTogetherActionContents() override;
  void InitPopup() override;
  void UpdateEmptyStatus();

  // Mails were received: right after their grant.
  Event<> OnGetReceiveItem;
  // What was received changed the player's partner.
  Event<> OnPartnerChanged;

  static void Describe(ComponentFields<MailBoxPopupReceiveScroll>& f);

 private:
  void Awake() override;
  void ReceiveOne(const std::string& mailId);
  Task<> ReceiveOneAsync(std::string mailId);
  Task<> ReceiveAllAsync(std::vector<std::string> ids, std::string headerKey);
  static bool IsStillListed(const std::string& mailId);
  // Also lets the list go again.
  void ShowReceiveFailed();
  void ShowReceivedItems(const MailDataManager::ItemCounts& received);
  void ShowUniqueItems(std::vector<int> ids, std::function<void()> then);

  Ref<Transform> m_emptyMessage;
  bool m_HasChildEvent = false;
};

// One received mail's row.
class MailBoxPopupReceiveItem : public MailBoxPopupItemBase {
 public:
  static constexpr std::string_view HOLLIN_SPRITE_ICON_HEADER = "FriendHOLLINIcon";
  // The description's height for the two lines of an unlimited-hearts item, as the row gives every description.
  static constexpr float FORCE_TWO_LINE_HEIGHT = 56;

  void OnUpdateItem(const std::shared_ptr<MailBoxCell>& data) override;

  static void Describe(ComponentFields<MailBoxPopupReceiveItem>& f);

 private:
  void OnClick_Receive();
  void OnClick_Icon();
  void ShowIcon(const MailBoxPopupReceiveScroll::ReceiveCell& cell);
  void ShowItems(const MailBoxPopupReceiveScroll::ReceiveCell& cell);
  void ShowRemain(const MailBoxPopupReceiveScroll::ReceiveCell& cell);

  Ref<Text> m_TextTitle;
  Ref<Image> m_ImageIcon;
  Ref<Text> m_TextDesc;
  Ref<Text> m_TextRemain;
  Ref<Text> m_TextDetailTime;
  std::shared_ptr<MailBoxPopupReceiveScroll::ReceiveCell> mCell;
  // The receive button answers once for each showing.
  bool mReceiveArmed = false;
  // How far the icon's load has gone: an older one is not shown.
  int mIconRequest = 0;
};

}  // namespace jorvel
