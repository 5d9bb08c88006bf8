// The stand-in store's confirmation, which says plainly that no money is taken.
#pragma once

#include "game/ui/popups/popup_base.h"

namespace jorvel {

class Text;

class TestStorePopup : public PopupBase {
 public:
  static constexpr std::string_view kAddress = "shop/TestStorePopup";

  // Whether the player confirmed.
  static Task<bool> Ask(std::string product, std::string price);

  static void Describe(ComponentFields<TestStorePopup>& f);

 private:
  Ref<Text> mProduct;
  Ref<Text> mPrice;
};

}  // namespace jorvel
