// So many of one item, as lists of rewards hold it. `GetItemListPopup` shows these.
#pragma once

#include <cstdint>

namespace jorvel {

struct ItemData {
  int32_t itemid = 0;
  int32_t num = 0;

  bool operator==(const ItemData&) const = default;
};

}  // namespace jorvel
