// Presents the partner at the top of a carnival's ladder: it appears out of a burst, with its name and the points that
// it takes. The buttons wait until the presentation has ended.
#pragma once

#include "game/events/present_carnival_data.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class CanvasGroup;
class Image;
class PartnerViewer;
class RawImage;
class Sprite;
class SpriteAtlas;
class Text;

namespace JORVEL {
class Button;
}

class PresentCarnivalPartnerInfPopup : public PopupBase {
 public:
  enum class SelectedItem : int32_t { CANCEL, OK };
  enum class State : int32_t { INIT, DECO, WALK, TUTORIAL, TUTORIAL_END, IDLE, SET, CLOSE, WAIT };

  // Opens the carnival's partner popup, which says that the partner needs no points.
  static void Show(std::shared_ptr<const PresentCarnivalData> data, int partnerId, Callback<SelectedItem> closecb,
                   bool showDeco);
  void InitPopup(std::shared_ptr<const PresentCarnivalData> _data, int aPartnerId, Callback<SelectedItem> closecb,
                 bool aShowDeco, int aNeedPoint);
  State CurrentState() const { return mState; }

  void OnClick_OK();
  void OnClick_Cancel();
  void OnClick_Close() { OnClick_Cancel(); }
  void OnClick_Set();
  void BackKey();

  static void Describe(ComponentFields<PresentCarnivalPartnerInfPopup>& f);

 private:
  void Update() override;
  void Reveal();
  void _Close(SelectedItem item);

  Ref<RawImage> mPartnerScreen;
  Ref<PartnerViewer> mPartnerViewer;
  Ref<Animator> mDecoAnim;
  Ref<Animator> mEffectAnim;
  Ref<CanvasGroup> mEffectGroup;
  Ref<SceneObject> mBtnParent;
  Ref<Text> mName;
  Ref<Text> mDesc;
  Ref<JORVEL::Button> mBtnOK;
  Ref<Image> mPointIconImage;
  std::shared_ptr<SpriteAtlas> mEventAtlas;
  std::shared_ptr<Sprite> mPointIconSprite;
  std::shared_ptr<const PresentCarnivalData> mData;
  Callback<SelectedItem> mCloseCallBack;
  State mState = State::INIT;
  bool mLoaded = false;
  bool mOpend = false;
  int mPartnerId = 0;
  bool mShowDeco = false;
};

}  // namespace jorvel
