// Lends the stand-in store and ad network their screens. It lives in the persistent scene.
#include "engine/prefab/fields.h"
#include "game/ads/screens/house_ad_screen.h"
#include "game/shop/store/test_store_popup.h"
#include "platform/services/test_store.h"

namespace jorvel {

class StandInScreens : public Component {
  void Awake() override {
    if (auto* ads = AdNetwork::CurrentAs<HouseAds>()) ads->screen = HouseAdScreen::Show;
    if (auto* store = Store::CurrentAs<TestStore>()) {
      store->confirm = Bind(this, [this](std::string product, std::string price, Callback<bool> answer) {
        StartTask(Confirm(std::move(product), std::move(price), std::move(answer)));
      });
    }
  }

  static Task<> Confirm(std::string product, std::string price, Callback<bool> answer) {
    answer(co_await TestStorePopup::Ask(std::move(product), std::move(price)));
  }
};

REGISTER_COMPONENT(StandInScreens);

}  // namespace jorvel
