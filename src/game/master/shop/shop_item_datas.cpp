/*
 * Answers what a shop product grants and how it is named. Coins are ordinary items told apart by
 * their ids, so the amounts come from going through the item list, while the name and description
 * come from wording keys built from the product id.
 */
#include "game/master/shop/shop_item_datas.h"

#include <algorithm>

#include "game/core/text/text_extensions.h"
#include "game/master/master_text.h"

namespace jorvel {
namespace {

// NumString and GetCoins both rely on these two ids, which must match the item ids in the table.
constexpr int32_t kPaidCoinId = 1;
constexpr int32_t kFreeCoinId = 2;

}  // namespace

std::string ShopItemDatas::Item::NumString() const {
  return itemid == kPaidCoinId || itemid == kFreeCoinId ? ToDigitSeparator(num) : std::to_string(num);
}

// Product 12 has the name key SHOPITEM_12 and the description key SHOPITEM_DESC_12, so a new
// product needs wording under both.
std::string ShopItemDatas::ShopItemData::KeyName() const { return fmt::format("SHOPITEM_{}", id); }
std::string ShopItemDatas::ShopItemData::KeyDesc() const { return fmt::format("SHOPITEM_DESC_{}", id); }
std::string ShopItemDatas::ShopItemData::LocalizedName() const { return MasterText::Wording(KeyName()); }
std::string ShopItemDatas::ShopItemData::LocalizedDesc() const { return MasterText::Wording(KeyDesc()); }

ShopItemDatas::Coins ShopItemDatas::ShopItemData::GetCoins() const {
  Coins coins;
  // Adds up repeated entries and ignores other items: 100 paid, 20 free and 50 paid give 150 paid
  // and 20 free.
  for (const Item& item : items) {
    if (item.itemid == kPaidCoinId) coins.paid += item.num;
    if (item.itemid == kFreeCoinId) coins.free += item.num;
  }
  return coins;
}

const ShopItemDatas::Item* ShopItemDatas::ShopItemData::GetFirstItem() const {
  // Entries with an id or a count below 1 are skipped as empty slots. The result points into
  // `items`, so it must not outlive the product or a change to that list.
  const auto first = std::ranges::find_if(items, [](const Item& item) { return item.itemid >= 1 && item.num >= 1; });
  return first == items.end() ? nullptr : &*first;
}

void ShopItemDatas::Describe(MapFields<ShopItemDatas>& f) {
  f("version", &ShopItemDatas::version);
  f("datas", &ShopItemDatas::datas);
}

void ShopItemDatas::Item::Describe(MapFields<Item>& f) {
  f("itemid", &Item::itemid);
  f("num", &Item::num);
}

void ShopItemDatas::ShopItemData::Describe(MapFields<ShopItemData>& f) {
  f("id", &ShopItemData::id);
  f("tab", &ShopItemData::tab);
  f("costtype", &ShopItemData::costtype);
  f("cost", &ShopItemData::cost);
  f("pid", &ShopItemData::pid);
  f("productid", &ShopItemData::productid);
  f("child_productid", &ShopItemData::child_productid);
  f("productid_dev", &ShopItemData::productid_dev);
  f("child_productid_dev", &ShopItemData::child_productid_dev);
  f("doller", &ShopItemData::doller);
  f("image", &ShopItemData::image);
  f("itemimage", &ShopItemData::itemimage);
  f("sale", &ShopItemData::sale);
  f("items", &ShopItemData::items);
}

}  // namespace jorvel
