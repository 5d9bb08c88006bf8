// Offers hearts: a pack for coins, one for a video, or a sale. Open it with `PopupManager::ShowHeartPopup`, which picks
// one of its fourteen prefabs; each holds some of the four rows.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;
struct SaleItem;
namespace JORVEL {
class Button;
}

class LoseHeartPopup : public PopupBase {
 public:
  // Either offer may be null. `closed` runs once, just before the popup closes, with whether coins bought hearts.
  void InitPopup(std::shared_ptr<SaleItem> sale, std::shared_ptr<SaleItem> freeHeart, Callback<bool> closed, bool lose);

  void OnClick_BuyNormal() { Buy(nullptr); }
  void OnClick_BuyOfferSingle() { Buy(mSaleItem); }
  void OnClick_BuyOffer() { Buy(mSaleItem); }
  void OnClick_Free();
  void OnClick_Close();

  static void Describe(ComponentFields<LoseHeartPopup>& f);

 private:
  void ShowBargain();
  Task<> ShowBanner(std::string url);
  Task<> UpdateTimer();
  // Without an offer, the ordinary pack.
  void Buy(std::shared_ptr<SaleItem> offer);
  Task<> LessCoin();
  Task<> WatchForHeart();
  void LogWatch(int watch, int place, bool sendRequest) const;
  Task<> CoinHeartEffectCoroutine(bool bought);
  Task<> AnnounceInfiniteHearts();
  void Finish(bool bought);

  Ref<SceneObject> mNormalHeartParent;
  Ref<Text> mNormalHeartNum;
  Ref<Text> mNormalHeartPriceNum;
  Ref<SceneObject> mAdHeartParent;
  Ref<Text> mAdHeartNum;
  Ref<SceneObject> mSingleHeartParent;
  Ref<Text> mSingleHeartNum;
  Ref<Text> mSingleHeartPriceNum;
  Ref<SceneObject> mOfferHeartParent;
  Ref<Text> mOfferHeartNum;
  Ref<Text> mOfferHeartPriceNum;
  Ref<Text> mOfferHeartOffText;
  Ref<Text> mOfferHeartRemainText;
  Ref<Text> mOfferHeartName;
  Ref<Image> mOfferHeartImage;
  Ref<JORVEL::Button> mOfferHeartBuyButton;
  Ref<SceneObject> mOfferHeartSaleTextBase;
  Ref<Text> mOfferHeartSaleText;
  Ref<Text> mLimitText;
  // The frames of coins and hearts, and their icons, into which the gains fly.
  Ref<SceneObject> mCoinFrame;
  Ref<Transform> mCoinIconImage;
  Ref<SceneObject> mHeartFrame;
  Ref<Transform> mHeartIconImage;
  Ref<SceneObject> mGrayFilter;
  // Where coins appear when hearts come too; those appear opposite.
  Ref<Transform> mSecondGainStart;

  Callback<bool> mCloseCallBack;
  std::shared_ptr<SaleItem> mSaleItem;
  std::shared_ptr<SaleItem> mFreeHeartSaleItem;
  // A button's action is under way, and the others are ignored.
  bool mProcessing = false;
  bool mIsAdvertAvailable = false;
  bool mIsAdvertWatched = false;
  bool mIsForceOffer = true;
};

}  // namespace jorvel
