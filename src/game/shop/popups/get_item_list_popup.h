// Lists what the player has received, one row for each item as it is shown: the two kinds of coins make one row.
// After a purchase it first flies the coins and hearts into the header.
#pragma once

#include <variant>

#include "game/master/shop/shop_item_datas.h"
#include "game/shop/item_data.h"
#include "game/ui/popups/popup_base.h"

namespace jorvel {

class CockpitHeader;
class Image;
class Text;

// Any of the four kinds of row; each kind's prefab binds the parts that it has.
class GetItemListItem : public Component {
 public:
  void SetItem(int itemId, const std::string& text);
  void SetCount(int itemId, int count);
  void SetDescription(const std::string& text);
  void SetText(const std::string& text);

  static void Describe(ComponentFields<GetItemListItem>& f);

 private:
  void OnClickIcon();

  Ref<Image> mIcon;
  Ref<Text> mText;
  Ref<Text> mNum;
  Ref<Text> mDesc;
  int mItemId = 0;
};

class GetItemListPopup : public PopupBase {
 public:
  using ItemData = jorvel::ItemData;
  struct ItemLineData {
    int itemid = 0;
    std::string text;
  };
  struct ItemDescData {
    int itemid = 0;
    int num = 0;
    std::string desc;
  };
  struct MultiLineData {
    std::string text;
  };
  using DataBase = std::variant<ItemData, ItemLineData, ItemDescData, MultiLineData>;

  // `closed` runs once the list has gone, however it went.
  static void Show(std::vector<DataBase> rows, Callback<> closed = {});
  static void Show(const ShopItemDatas::ShopItemData& bought, Ref<CockpitHeader> header, Callback<> closed = {});

  // An empty key keeps the prefab's title.
  void InitPopup(std::vector<DataBase> rows, Callback<> closed, const std::string& titleKey);
  void OnClick_Close();

  static void Describe(ComponentFields<GetItemListPopup>& f);

 private:
  Task<> CreateList(std::vector<DataBase> rows);
  void SetCoinHeartEffect(Ref<CockpitHeader> header);
  Task<> PlayCoinHeartEffect(Ref<CockpitHeader> header);

  Ref<Text> mTitle;
  Ref<Transform> mContent;
  Ref<SceneObject> mOKButtuon;
  Ref<SceneObject> mGrayFilter;
  Callback<> mCloseCallBack;
  bool mInEffect = false;
  Routine mCreateListCoroutine;
};

}  // namespace jorvel
