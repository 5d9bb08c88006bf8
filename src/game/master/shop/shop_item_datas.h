// The product catalogue: what each shop id costs and what it grants.
#pragma once

#include "engine/codec/record.h"

namespace jorvel {

struct ShopItemDatas {
  struct Item {
    int32_t itemid = 0;
    int32_t num = 0;

    // Coins have their digits grouped.
    std::string NumString() const;

    static void Describe(MapFields<Item>& f);
  };

  struct Coins {
    int32_t paid = 0;
    int32_t free = 0;
  };

  struct ShopItemData {
    int32_t id = 0;
    int32_t tab = 0;
    // 0 for real money, through the store; 1 for `cost` coins.
    int32_t costtype = 0;
    int32_t cost = 0;
    int32_t pid = 0;
    std::string productid;
    std::string child_productid;
    std::string productid_dev;
    std::string child_productid_dev;
    // The price in US dollars, as purchases are recorded.
    float doller = 0;
    std::string image;
    std::string itemimage;
    // Shown in the bundle layout.
    bool sale = false;
    std::vector<Item> items;

    std::string KeyName() const;
    std::string KeyDesc() const;
    std::string LocalizedName() const;
    std::string LocalizedDesc() const;
    const std::string& ProductId() const { return productid; }
    const std::string& ChildProductId() const { return child_productid; }

    Coins GetCoins() const;
    // The first item that grants anything, or null.
    const Item* GetFirstItem() const;
    bool CheckHaveItem() const { return GetFirstItem() != nullptr; }

    static void Describe(MapFields<ShopItemData>& f);
  };

  int32_t version = 0;
  OrderedMap<int32_t, ShopItemData> datas;

  static void Describe(MapFields<ShopItemDatas>& f);
};

}  // namespace jorvel
