// Offers more moves for coins to a player who has run out. The first offer ever comes with a tutorial that drops the
// price, and the first of a nearly won stage may be discounted.
#pragma once

#include "game/master/shop/shop_item_datas.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Animator;
class Image;
class PuzzleGame;
class Sprite;
class Text;
struct SaleItem;

class ContinuePopup : public PopupBase {
 public:
  // Gets the bonus items, once the coins are paid. The caller adds the moves, and closes the popup.
  using ContinueCallback = Callback<std::vector<ShopItemDatas::Item>>;

  // The percentage of the goals from which the discount is tried.
  static constexpr float DISCOUNT_CONDITION_PROGRESS = 90;

  // `continuesMade` counts those of this play. After `gaveUp` the popup closes itself.
  void InitPopup(int continuesMade, Ref<PuzzleGame> game, ContinueCallback continued, Callback<> gaveUp, bool tutorial);

  void OnClick_Continue();
  void OnClick_Close();
  void OnClick_Torihiki();
  void Close() override;

  static void SetDiscountRate(Text& text, const std::string& format);
  static void Describe(ComponentFields<ContinuePopup>& f);

 private:
  bool IsBusy() const { return mDiscountAnime || mTutorial || mAnswered; }
  bool IsSomethingAtStake() const;
  bool DeservesDiscount() const;
  void Charge(const ShopItemDatas::ShopItemData& row);
  void ShowGains(int moves);
  Task<> PlayDiscount();
  Task<> PlayTutorial();
  Task<> Say(std::string key, int step);
  Task<> ConfirmLoss();
  void GiveUp();
  void LogDiscount(bool continued) const;

  Ref<Transform> mContinueButton;
  Ref<Text> mPriceNum;
  Ref<SceneObject> mOneParent;
  Ref<Text> mOneMovePlusNum;
  Ref<SceneObject> mTwoParent;
  Ref<Image> mTwoItemIcon;
  Ref<Text> mTwoMovePlusNum;
  Ref<Text> mTwoItemNum;
  Ref<SceneObject> mFirstBonusText;
  Ref<SceneObject> mTutorialCursor;
  Ref<SceneObject> mTutorialFilter;
  Ref<SceneObject> mTutorialSmoke;
  Ref<Animator> mDiscountAnimator;
  Ref<Text> mDiscountRate;

  Ref<PuzzleGame> mPG;
  ContinueCallback mContinueCallBack;
  Callback<> mCloseCallBack;
  ShopItemDatas::ShopItemData mContinueData;
  // Null unless the discount applies.
  std::shared_ptr<SaleItem> mDiscountSaleItem;
  Ref<PopupBase> mPuzzleLostConfirmPopup;
  bool mDiscountAnime = false;
  bool mTutorial = false;
  bool mAfterTutorial = false;
  bool mAnswered = false;
};

// A row of the dialog that confirms a loss: an event, and the points that would be lost.
class LostConfirmEventItem : public Component {
 public:
  void SetData(std::shared_ptr<Sprite> banner, std::shared_ptr<Sprite> point, int count);

  static void Describe(ComponentFields<LostConfirmEventItem>& f);

 private:
  Ref<Image> mEventIcon;
  Ref<Image> mIcon;
  Ref<Text> mNum;
};

}  // namespace jorvel
