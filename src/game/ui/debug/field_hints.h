// What an editing tool may be told about a field, and the range that such a field holds.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/random.h"

namespace jorvel {

struct EnumToggleButtonAttribute {
  explicit EnumToggleButtonAttribute(int columns) : ColCount(std::max(columns, 1)) {}

  int ColCount;
};

struct MinMaxRangeAttribute {
  float minLimit = 0;
  float maxLimit = 0;
};

struct LabelPropertyAttribute {
  std::string Label;
  std::vector<std::string> Arg;
};

// Both ends are included.
struct MinMax {
  float Min = 0;
  float Max = 0;

  float randomValue() const { return EngineRandom::Range(Min, Max); }
  float Clamp(float value) const { return value < Min ? Min : std::min(value, Max); }
};

}  // namespace jorvel
