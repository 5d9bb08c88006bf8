/*
 * Shows a popup with a product and its price, then turns the way it closed into a yes or no.
 */
#include "game/shop/store/test_store_popup.h"

#include "engine/prefab/fields.h"
#include "engine/ui/text.h"

namespace jorvel {

REGISTER_COMPONENT(TestStorePopup);

void TestStorePopup::Describe(ComponentFields<TestStorePopup>& f) {
  f.Base<PopupBase>();
  f("mProduct", &TestStorePopup::mProduct);
  f("mPrice", &TestStorePopup::mPrice);
}

Task<bool> TestStorePopup::Ask(std::string product, std::string price) {
  const PopupResult result = co_await PopupManager::Instance().ShowAndWait<TestStorePopup>(
      kAddress, PopupManager::CloseType::Back, [product, price](TestStorePopup& popup) {
        popup.mProduct->SetText(product);
        popup.mPrice->SetText(price);
      });
  // Only OK counts as a confirmation; every other way of closing gives false.
  co_return result == PopupResult::OK;
}

}  // namespace jorvel
