// Tells where a partner not yet owned is found, and offers to go there when the player can.
#pragma once

#include "game/master/collection/collection_datas.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Image;
class Text;

class PartnerPlacePopup : public PopupBase {
 public:
  using PartnerData = PartnerDatas::PartnerData;
  enum class SelectedItem : int32_t { GO, CANCEL };

  // `aCloseCB` hears once the popup has gone, however it went; CANCEL unless the player chose to go.
  static void Show(PartnerData aData, Callback<SelectedItem> aCloseCB);
  void InitPopup(PartnerData aData, Callback<SelectedItem> aCloseCB);

  // A partner 2CCCZ is found in city CCC, by day when Z is 1 and by night when it is 2.
  static int CityOf(int partnerId) { return partnerId % 10000 / 10; }
  static int ZoneDigitOf(int partnerId) { return partnerId % 10; }

  static void Describe(ComponentFields<PartnerPlacePopup>& f);

 private:
  Task<> Prepare();
  void OnClick_Go();
  void OnClick_Cancel();
  void CloseWith(SelectedItem item);

  Ref<SceneObject> mCity;
  Ref<Image> mFlag;
  Ref<Text> mCityName;
  Ref<Text> mDesc;
  Ref<SceneObject> mBtnGo;
  Ref<SceneObject> mBtnCancel;
  Ref<SceneObject> mBtnClose;
  SelectedItem mItem = SelectedItem::CANCEL;
  Callback<SelectedItem> mCloseCallBack;
  PartnerData mData;
  bool mClosing = false;
};

}  // namespace jorvel
