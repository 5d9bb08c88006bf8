// Names for the 32 layers, so that content can say `layer: UI`. The game defines its own; "Default" (0) and "UI" (5)
// are always there.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/value.h"

namespace jorvel {

namespace Layers {
void Define(std::string_view name, int layer);
std::optional<int> Find(std::string_view name);
// From a number or a name.
int FromValue(const Value& value);
}  // namespace Layers

// A set of layers. In content: a number of bits, "all", or a list of layers.
struct LayerMask {
  uint32_t bits = UINT32_MAX;

  static LayerMask FromValue(const Value& value);
  bool Has(int layer) const { return (bits >> layer & 1) != 0; }
};

}  // namespace jorvel
