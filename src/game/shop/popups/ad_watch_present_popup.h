// The city's present for watching a video: the popup that offers it, and the one that shows what was drawn.
//
// The offer's first condition is the day's limit of such presents. A video that earns its reward draws one of eight
// single presents at random, which is granted, counted, logged and saved at once, before the film is closed and
// anything shown.
#pragma once

#include <array>

#include "game/shop/item_ids.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class AnimationEvents;
class Image;
class Text;
struct SaleItem;

class AdWatchPresentPopup : public PopupBase {
 public:
  struct PresentData {
    Define::Item::Id itemid{};
    int32_t num = 0;
  };
  static const std::array<PresentData, 8> presentTbl;

  // `closecb` runs when the popup closes, `playcb` when a present has been granted.
  void InitPopup(std::shared_ptr<SaleItem> si, Callback<> closecb, Callback<> playcb);
  void OnClick_Apply();
  // The close control passes false; the end of a granted present true.
  void OnClick_Close(bool isAdsPassed);

  static void Describe(ComponentFields<AdWatchPresentPopup>& f);

 private:
  void OnClick_CloseButton() { OnClick_Close(false); }
  static PresentData DrawPresent();
  void GrantPresent(int media);
  void OnVideoClosed(int media);
  void LogWatch(int watch, int media, const PresentData& present, bool sendRequest) const;
  void TellFailure(const char* bodyKey);
  std::string OfferIdText() const;

  Ref<Text> mDesc;
  Ref<Text> mCount;
  Callback<> mCloseCallBack;
  Callback<> mPlayCallBack;
  std::shared_ptr<SaleItem> mSaleItem;
  // The present of the film under way, once it has earned it.
  std::optional<PresentData> mGranted;
  // From the tap until the film has closed: it covers the screen, and the back key is its own.
  bool mWatching = false;
};

class AdWatchResultGetItemPopup : public PopupBase {
 public:
  void InitPopup(Define::Item::Id itemid, int num, Callback<> closecb);
  // Only once the popup's animation has ended and shown the OK control.
  void OnClick_Close();

  static void Describe(ComponentFields<AdWatchResultGetItemPopup>& f);

 private:
  Ref<Image> mIcon;
  Ref<SceneObject> mOKButtonSet;
  Ref<SceneObject> mRewardGO;
  Ref<Text> mNumText;
  Ref<AnimationEvents> mAnimationEvents;
  Callback<> mCloseCallBack;
};

}  // namespace jorvel
