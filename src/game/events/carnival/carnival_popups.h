// Three small popups of the present carnival: the offer after a win to buy more of its points, the opening of the big
// gift's box, and the picture that tells how the carnival works.
//
// The box's clip "OpenIn" raises OnAnimationEvent1 as the lid flies off, and shows the close button at its end.
#pragma once

#include "game/events/present_carnival_data.h"
#include "game/master/shop/shop_item_datas.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class AnimationEvents;
class Image;
class Sprite;
class SpriteAtlas;
class Text;

namespace JORVEL {
class Button;
}

// OK buys the shop item of the carnival's point boost with coins, and fires `OnOK`; the decline raises `OnCancel`.
class PCPointUpChance : public PopupBase {
 public:
  enum class State : int32_t { Init = 1, Idle, Back };

  // Shows the two totals as given. A second call while the offer shows is ignored.
  void InitPopup(int before_point, int after_point);
  State CurrentState() const { return m_State; }
  // Null when the shop has no such item; then nothing is offered for sale.
  const ShopItemDatas::ShopItemData* ShopData() const { return m_ShopData ? &*m_ShopData : nullptr; }

  static void Describe(ComponentFields<PCPointUpChance>& f);

 private:
  void Awake() override;
  void OnClick_Buy();

  State m_State = State::Init;
  Ref<Text> m_BeforePointText;
  Ref<Text> m_AfterPointText;
  Ref<Text> m_DescText;
  Ref<JORVEL::Button> m_ButtonOK;
  Ref<Text> m_NeedCoinText;
  Ref<Transform> m_CointAreaInButton;
  std::optional<ShopItemDatas::ShopItemData> m_ShopData;
  bool mSubscribed = false;
};

class PCGiftOpenPopup : public PopupBase {
 public:
  enum class State : int32_t { Idle, OpenIn, OpenWait };

  static void Show(Callback<> aCloseCB);
  void InitPopup(Callback<bool> closecb);
  void OnClick_Close();

  static void Describe(ComponentFields<PCGiftOpenPopup>& f);

 private:
  Ref<JORVEL::Button> mOkButton;
  Ref<JORVEL::Button> mCloseButton;
  Ref<Animator> mAnimator;
  Ref<AnimationEvents> mAnimationEvents;
  Ref<SceneObject> mTapBox;
  Callback<bool> mCloseCallBack;
  // Set by the first close of a showing, so that a second tap during the exit does nothing.
  bool busy = false;
};

class PCDescPopup : public PopupBase {
 public:
  // The caller has opened it; it is destroyed as it leaves.
  void InitPopup(std::shared_ptr<const PresentCarnivalData> data, Callback<> closecb);
  void OnClick_Ok() { _Close(); }
  void OnClick_Close() { _Close(); }

  static void Describe(ComponentFields<PCDescPopup>& f);

 private:
  // Not an override of Close: it reports to the opener, then closes.
  void _Close();  // NOLINT(bugprone-virtual-near-miss)

  Ref<Image> mImage;
  Callback<> mCloseCallback;
  std::shared_ptr<SpriteAtlas> mEventAtlas;
  std::shared_ptr<Sprite> mImageSprite;
  std::shared_ptr<const PresentCarnivalData> mData;
};

}  // namespace jorvel
