// The two popups that announce a carnival as it begins. The opening popup presents the partner that waits up the
// ladder; the start popup shows the carnival's picture when no partner is left to win. Either closes by flying into
// the carnival's banner on the city screen.
//
// The opening popup's clip raises OnAnimationEvent1 to 4 as it opens (the fourth reveals the partner) and then
// OnAnimationFinish; its "OnClose" clip raises OnAnimationEvent1, which sends the star off, and OnAnimationFinish.
#pragma once

#include "engine/tween/curve.h"
#include "game/events/present_carnival_data.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class AnimationEvents;
class Image;
class PartnerViewer;
class RawImage;
class Sprite;
class SpriteAtlas;
class Text;

class PresentCarnivalOPPopup : public PopupBase {
 public:
  enum class PopupState : int32_t { AWAKE, IDLE, OPENING, CLOSING };
  enum class PCEaseType : int32_t { InBack, OutBack, InBackBounce, OutBackBounce, InBack_OutSine };
  enum class CLOSEKIND : int32_t { OK, CLOSE };

  // `target` is where the closing star flies; without one it flies to the middle of the screen.
  void InitPopup(int aPartnerId, Callback<> okcb, Callback<> closecb, Ref<Transform> target);
  PopupState CurrentState() const { return mCurrentState; }

  void OnClick_Ok();
  void OnClick_Close();

  void Open(bool autoLock) override;
  void Hide(Callback<> callback) override;

  static void Describe(ComponentFields<PresentCarnivalOPPopup>& f);

 private:
  void Start() override;
  void Update() override;
  void OnOpenAnim(Callback<> finish);
  void OnCloseAnim(Callback<> finish);
  void RevealPartner();
  void SendStarOff(Callback<> finish);
  const AnimationCurve& EaseCurve(PCEaseType type) const;

  Ref<SceneObject> mTitleTextImage_JP;
  Ref<SceneObject> mTitleTextImage_EN;
  Ref<Text> mName;
  Callback<> mOkCallback;
  Callback<> mCloseCallback;
  Ref<Transform> mCloseAnimeTarget;
  Ref<Animator> mAnimator;
  Ref<AnimationEvents> mAnimationEvents;
  Ref<SceneObject> mOkBtn;
  Ref<SceneObject> mBackBtn;
  Ref<SceneObject> mPartnerBackLight;
  Ref<SceneObject> mPartnerTrailStar;
  Ref<RawImage> mPartnerScreen;
  Ref<PartnerViewer> mPartnerViewer;
  PopupState mCurrentState = PopupState::AWAKE;
  std::vector<AnimationCurve> PCEaseCurve;
  bool mLoaded = false;
  CLOSEKIND mCloseKind = CLOSEKIND::CLOSE;
};

class PCStartPopup : public PopupBase {
 public:
  enum class CLOSEKIND : int32_t { OK, CLOSE };

  void InitPopup(std::shared_ptr<const PresentCarnivalData> data, Callback<> okcb, Callback<> closecb,
                 Ref<Transform> target);

  void OnClick_Ok();
  void OnClick_Close();

  void Hide(Callback<> callback) override;

  static void Describe(ComponentFields<PCStartPopup>& f);

 protected:
  Tween PlayEntrance() override;
  Tween PlayExit() override;

 private:
  void DropSprites();

  Ref<Image> mTitleTextImage;
  Ref<Image> mImage;
  Callback<> mOkCallback;
  Callback<> mCloseCallback;
  Ref<Transform> mCloseAnimeTarget;
  std::shared_ptr<SpriteAtlas> mEventAtlas;
  std::shared_ptr<Sprite> mImageSprite;
  std::shared_ptr<Sprite> mTitleSprite;
  std::shared_ptr<const PresentCarnivalData> mData;
  CLOSEKIND mCloseKind = CLOSEKIND::CLOSE;
};

}  // namespace jorvel
