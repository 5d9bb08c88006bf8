// The profile card: a user block (icon, name, the flag and city of the stage reached, the friend code), a partner
// block (the partner standing live, the partners owned, the best photograph), three totals in a list, and two buttons
// to the friends and items screens. In the player's own mode every change button shows; in the other mode the card
// shows another player read-only, with a mark when that player is a friend. The buttons only announce themselves:
// the screen that holds the card decides what they do.
//
// The holder instantiates the card, calls `PresetShowContents` at once, subscribes to the clicks it needs, and awaits
// `InitContent`, which it may call again to refresh the card.
#pragma once

#include <concepts>
#include <map>

#include "engine/async/event.h"
#include "game/core/scene/component_ex.h"
#include "game/save/player/user_info.h"

namespace jorvel {

class CanvasGroup;
class Image;
class PartnerViewer;
class RawImage;
class ScrollRect;
class Sprite;
class Text;
class Variables;
namespace JORVEL {
class Button;
}

class UserInfoItem : public Types::ComponentEx {
 public:
  enum class ShowMode : int32_t { Player, Other };
  // The sections and their parts. Each is a bit, so that a mask names several.
  enum class Contents : int32_t { User = 1, Partner = 2, Detail = 4, Buttons = 8 };
  enum class UserContents : int32_t { Icon = 1, Name = 2, Progress = 4, Identifier = 8 };
  enum class PartnerContents : int32_t { Icon = 1, BestPhotograph = 2 };
  enum class DetailContents : int32_t { Scroll = 1 };
  enum class ButtonsContents : int32_t { FrieldList = 1, ItemList = 2 };
  // The pictures that a fill waits for; each is also its bit in the fill's mask.
  enum class LoadData : int32_t { NationalFlagBig, IconStampSmall, IconStarSmall, IconJorvelSmall };

  // The best-photograph button works once this stage has been cleared.
  static constexpr int kBestPhotographStage = 1001045;
  static constexpr float kPlayerHeight = 966;
  static constexpr float kOtherHeight = 890;

  void PresetShowContents(ShowMode mode);
  // Done once the flag and the totals' icons are there; the player icon, the live partner and the photograph may come
  // later. Another player's best photograph is fetched by `bestShotHash`; none is shown for an empty one.
  Task<> InitContent(Data::User::UserInfoPlayer info, CancellationToken ct, std::string bestShotHash = {});
  // Hides the friend mark, once the friendship has ended.
  void DisconnectFriend();
  bool FriendMarkShown() const;
  // The totals' rows of the last fill, the template first.
  const std::vector<Ref<Variables>>& DetailRows() const { return m_DetailData; }

  // For each value in the mask whose part the template has: shown or hidden.
  template <class Mask>
  void ShowContents(Mask mask) {
    ActiveContents(mask, true);
  }
  template <class Mask>
  void HideContents(Mask mask) {
    ActiveContents(mask, false);
  }
  template <class Mask>
  void ShowContentsButton(Mask mask) {
    ActiveContentsButton(mask, true);
  }
  template <class Mask>
  void HideContentsButton(Mask mask) {
    ActiveContentsButton(mask, false);
  }
  void ActiveContents(Contents mask, bool flag);
  void ActiveContents(UserContents mask, bool flag);
  void ActiveContents(PartnerContents mask, bool flag);
  void ActiveContentsButton(UserContents mask, bool flag);
  void ActiveContentsButton(PartnerContents mask, bool flag);
  void ActiveContentsButton(DetailContents mask, bool flag);
  void ActiveContentsButton(ButtonsContents mask, bool flag);

  // A tap on the name counts as one on its change button.
  Event<> OnClickChangeUserName;
  Event<> OnClickCopyUserID;
  Event<> OnClickChangeUserIcon;
  Event<> OnClickChangePartnerIcon;
  Event<> OnClickChangePartnerBestPhotograph;
  Event<> OnClickOpenFriendList;
  Event<> OnClickOpenItemList;

  static void Describe(ComponentFields<UserInfoItem>& f);

 private:
  void OnClick_ChangeUserName() { OnClickChangeUserName.Emit(); }
  void OnClick_CopyUserID() { OnClickCopyUserID.Emit(); }
  void OnClick_ChangeUserIcon() { OnClickChangeUserIcon.Emit(); }
  void OnClick_ChangePartnerIcon() { OnClickChangePartnerIcon.Emit(); }
  void OnClick_ChangeBestPhotograph() { OnClickChangePartnerBestPhotograph.Emit(); }
  void OnClick_OpenFriendList() { OnClickOpenFriendList.Emit(); }
  void OnClick_OpenItemList() { OnClickOpenItemList.Emit(); }

  void Awake() override;
  void OnDestroy() override;
  void SetHeight(float height);
  void ShowFriendMark(bool shown);
  void ShowFlag(int countryId, const std::shared_ptr<int>& loading);
  void ShowLivePartner(int partnerId);
  void ShowBestPhotograph(const Data::User::UserInfoPlayer& info, const std::string& bestShotHash);
  void ShowPhotograph(const std::string& message);
  void BuildDetailRows(const Data::User::UserInfoPlayer& info, const std::shared_ptr<int>& loading);

  Ref<SceneObject> m_GoUser;
  Ref<SceneObject> m_GoPartner;
  Ref<SceneObject> m_GoDetail;
  Ref<SceneObject> m_GoButtons;
  Ref<SceneObject> m_GoUserIconRoot;
  Ref<SceneObject> m_GoUserNameRoot;
  Ref<SceneObject> m_GoUserProgressRoot;
  Ref<SceneObject> m_GoUserIdRoot;
  Ref<SceneObject> m_GoPartnerIconRoot;
  Ref<SceneObject> m_GoPartnerBestPhotographRoot;
  Ref<Image> m_ImageGround;
  Ref<Image> m_ImageUser;
  Ref<Image> m_ImageUserIcon;
  Ref<JORVEL::Button> m_ButtonChangeUserIcon;
  Ref<CanvasGroup> m_CGroupUserFriendState;
  Ref<Text> m_TextUserName;
  Ref<JORVEL::Button> m_ButtonChangeUserName;
  Ref<Image> m_ImageProgressFlag;
  Ref<Text> m_TextCityName;
  Ref<Text> m_TextStageProgress;
  // Says that the stage is the last one cleared; hidden while none is.
  Ref<SceneObject> m_GoStageCleared;
  Ref<Text> m_TextUserId;
  Ref<JORVEL::Button> m_ButtonCopyUserId;
  // Shows the partner viewer's picture.
  Ref<RawImage> m_ImagePartnerIcon;
  // The partners owned, whatever its name says.
  Ref<Text> m_TextUserFriendCount;
  Ref<JORVEL::Button> m_ButtonChangePartnerIcon;
  Ref<Image> m_ImageBestPhotographNone;
  Ref<Image> m_ImageBestPhotographLock;
  Ref<Text> m_TextBestPhotographNone;
  Ref<RawImage> m_RawImageBestPhotograph;
  Ref<JORVEL::Button> m_ButtonChangeBestPhotograph;
  // The totals' row template, which is also their first row.
  Ref<Variables> m_VarDetailItemBase;
  Ref<Image> m_ImageDetail;
  Ref<ScrollRect> m_ScrollRectDetail;
  std::string m_StrDetailItemIconName = "Icon";
  std::string m_StrDetailItemKeyName = "Key";
  std::string m_StrDetailItemValueName = "Value";
  Ref<Transform> m_TransDetailItemParent;
  Ref<JORVEL::Button> m_ButtonOpenFriendList;
  Ref<JORVEL::Button> m_ButtonOpenItemList;
  Ref<PartnerViewer> m_PartnerViewer;

  std::map<Contents, Ref<SceneObject>> m_Contents;
  std::map<UserContents, Ref<JORVEL::Button>> m_UserContentsButton;
  std::map<PartnerContents, Ref<JORVEL::Button>> m_PartnerContentsButton;
  std::map<DetailContents, Ref<JORVEL::Button>> m_DetailContentsButton;
  std::map<ButtonsContents, Ref<JORVEL::Button>> m_ButtonsContentsButton;
  std::map<UserContents, Ref<SceneObject>> m_UserContents;
  std::map<PartnerContents, Ref<SceneObject>> m_PartnerContents;
  std::vector<Ref<Variables>> m_DetailData;

  // The fill that a late photograph belongs to.
  int mFill = 0;
  ShowMode mMode = ShowMode::Player;
};

template <class Mask>
concept UserInfoItemMask =
    std::same_as<Mask, UserInfoItem::Contents> || std::same_as<Mask, UserInfoItem::UserContents> ||
    std::same_as<Mask, UserInfoItem::PartnerContents> || std::same_as<Mask, UserInfoItem::DetailContents> ||
    std::same_as<Mask, UserInfoItem::ButtonsContents>;

template <UserInfoItemMask Mask>
constexpr Mask operator|(Mask a, Mask b) {
  return static_cast<Mask>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

}  // namespace jorvel
