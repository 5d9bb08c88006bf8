// What the header and the footer share: each fills its parent, keeps to the safe area, and hides as a whole.
#pragma once

#include "game/core/scene/component_ex.h"

namespace jorvel {

class CockpitBar : public Types::ComponentEx {
 public:
  // A hidden bar takes no taps, but stays active and up to date.
  void Show();
  void Hide();

 protected:
  void FillParent();
  // Whether an offer that is marked as a sale can be bought now, on that tab of the shop or on any.
  static bool IsSaleOn(std::optional<int> shopTab = {});
};

}  // namespace jorvel
