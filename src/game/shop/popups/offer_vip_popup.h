// Offers the monthly membership to a player who does not have it: a banner, the price, and Buy, Detail or Cancel.
// The caller acts on the answer; each showing counts against the offer.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;
struct SaleItem;

class OfferVipPopup : public PopupBase {
 public:
  enum class SelectedItem : int32_t { NONE = -1, BUY = 0, DETAIL = 1 };

  // `aSaleItem` is the special offer of the membership whose showing is counted. `aCloseCB` hears once the popup has
  // gone, however it went; NONE when nothing was chosen.
  static void Show(std::shared_ptr<SaleItem> aSaleItem, Callback<SelectedItem> aCloseCB);
  void InitPopup(std::shared_ptr<SaleItem> aSaleItem, Callback<SelectedItem> aCloseCB);

  static void Describe(ComponentFields<OfferVipPopup>& f);

 private:
  void OnClick_Buy() { Answer(SelectedItem::BUY); }
  void OnClick_Detail() { Answer(SelectedItem::DETAIL); }
  void OnClick_Cancel() { OnClick_Close(); }
  void Answer(SelectedItem item);
  void OnClick_Close();

  Ref<Image> mBannerA;
  Ref<Image> mBannerB;
  Ref<Text> mVipPrice;
  SelectedItem mItem = SelectedItem::NONE;
  Callback<SelectedItem> mCloseCallBack;
};

}  // namespace jorvel
