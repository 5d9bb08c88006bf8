// The fixture of tests of the shop: the persistent scene, and the game's own tables.
#pragma once

#include <gmock/gmock.h>

#include "game/core/time/date_time_util.h"
#include "game/master/collection/collection_datas.h"
#include "game/save/commerce/act_record.h"
#include "game/save/items/item.h"
#include "game/shop/item_helper.h"
#include "game/shop/shop_manager.h"
#include "support/screen_test.h"

namespace jorvel {

// The constructor loads the tables through the loader, so a test body starts with them in place.
// Sale settings are left to the test, which builds them with Sale and hands them over with Serve.
class ShopTest : public ScreenTest {
 protected:
  using Id = Define::Item::Id;
  using OfferType = SaleSettingDatas::OfferType;
  using Setting = ShopManager::Setting;
  using Type = ShopManager::ConditionType;

  static constexpr int kHour = 3600;
  static constexpr int kDay = 24 * kHour;

  ShopTest() { LoadTables(); }

  template <class Table>
  std::shared_ptr<Table> Read(const std::string& name) {
    const Completion<std::shared_ptr<Table>> loaded;
    LoadMasterTable<Table>(name, loaded);
    return Finish(loaded);
  }

  // All but the sale settings.
  void LoadTables() {
    Masters().mShopItemDatas = Read<ShopItemDatas>("ShopData");
    Masters().mPartnerDatas = Read<PartnerDatas>("PartnerData");
    Masters().mPlayerIconDatas = Read<PlayerIconDatas>("PlayerIconData");
    Masters().mPhotoFrameDatas = Read<PhotoFrameDatas>("PhotoFrameData");
  }

  static Setting Sale(int offerId, int shopId, OfferType type = OfferType::NONE) {
    return {.offerid = offerId, .shopid = shopId, .duration = -1, .limit = -1, .offertype = type};
  }

  static void Serve(const std::vector<Setting>& settings) {
    // Start and End bracket the batch, and the on-sale dictionary is built last, so that it is
    // made from the complete set of settings. Listed looks offers up after this.
    ShopManager::UpdateServerSaleSettingStart();
    for (const Setting& setting : settings) ShopManager::UpdateServerSaleSetting(setting, 0, 0, 77);
    ShopManager::UpdateServerSaleSettingEnd();
    ShopManager::CreateOnSaleDict();
  }

  static ShopManager::Offer Listed(int offerId) {
    // Gives the first offer found under the id, or null when there is none, so a test can check
    // that an offer is absent.
    const auto offers = ShopManager::GetSaleItemByOfferId(offerId, false);
    return offers.empty() ? nullptr : offers[0];
  }

  static Data::User::Item& items() { return *save().mItem; }
  static int64_t Now() { return DateTimeUtil::NowSeconds(); }
  // Skips the distance from now to the day change, so it works from any time of day: with the
  // change 5,000 seconds ahead, it skips 5,000.
  void SkipToNextGameDay() { SkipSeconds(DateTimeUtil::GetDayChangeTime(1) - Now()); }
};

}  // namespace jorvel
