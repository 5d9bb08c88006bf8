// The profile card: a person's icon, name, country, progress, friend code, partner and totals. In the player's own
// mode every section is shown with its change button; the buttons only announce themselves, and the screen that holds
// the card decides what they do. In the other mode it shows another player read-only, with a mark when that player is
// a friend, the flag of the country they have got to, and their best photograph. The partner stands on the card live
// once its figure has loaded; its icon shows until then.
#pragma once

#include "engine/async/event.h"
#include "game/core/scene/component_ex.h"
#include "game/save/player/user_info.h"

namespace jorvel {

class CanvasGroup;
class Image;
class PartnerViewer;
class RawImage;
class Text;
namespace JORVEL {
class Button;
}

class UserInfoItem : public Types::ComponentEx {
 public:
  enum class ShowMode : int32_t { Player, Other };

  // The best-photograph button works once this stage has been cleared.
  static constexpr int kBestPhotographStage = 1001045;

  void PresetShowContents(ShowMode mode);
  // Fills the card; done once its icons are there (the live partner and the photograph may come later). Another
  // player's best photograph is fetched by its hash; none is shown for an empty one.
  Task<> InitContent(Data::User::UserInfoPlayer info, CancellationToken ct, std::string bestShotHash = {});
  // Hides the friend mark, once the friendship has ended.
  void DisconnectFriend();
  bool FriendMarkShown() const;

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
  Task<> ShowIcon(Ref<Image> image, int itemId);
  void ShowFriendMark(bool shown);
  Task<> ShowFlag(int countryId);
  void ShowLivePartner(int partnerId);
  void ShowBestShot(const std::string& friendCode, const std::string& hash);

  Ref<Image> mIcon;
  Ref<Text> mName;
  Ref<Text> mCountry;
  Ref<Text> mProgress;
  Ref<Text> mFriendId;
  Ref<Image> mPartnerIcon;
  Ref<Text> mPartnerName;
  Ref<Text> mStarCount;
  Ref<Text> mPartnerCount;
  Ref<Text> mPhotoCount;
  Ref<Text> mSpecialCount;
  Ref<JORVEL::Button> mBestPhotographButton;
  // Covers that button while it is locked, so that it reads as not yet open rather than as broken.
  Ref<SceneObject> mBestPhotographLock;
  std::vector<Ref<SceneObject>> mChangeButtons;
  Ref<CanvasGroup> mFriendMark;
  Ref<Image> mFlag;
  // The figure, drawn into the screen that covers the partner's icon.
  Ref<PartnerViewer> mPartnerViewer;
  Ref<RawImage> mPartnerScreen;
  Ref<SceneObject> mBestShot;
  Ref<RawImage> mBestShotPicture;
  Ref<Text> mBestShotNone;
  // The fill that the photograph's answer belongs to.
  int mFill = 0;
  ShowMode mMode = ShowMode::Player;
};

}  // namespace jorvel
