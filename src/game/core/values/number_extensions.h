// Clamping numbers and counting their digits.
#pragma once

#include <cmath>
#include <concepts>
#include <type_traits>

namespace jorvel::inline Extensions {

// Unlike std::clamp, this allows reversed bounds: the lower one is tested first.
template <class T>
constexpr T ToClamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
  return value < min ? min : value > max ? max : value;
}

template <std::floating_point T>
constexpr T ToClamp01(T value) {
  return ToClamp(value, 0, 1);
}

// The number of decimal digits; 1 for zero and for anything negative.
constexpr int Digit(std::integral auto value) {
  int digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// The digits before the point: 123.4 has 3 and 0.5 has 1, but 0.05 has 0.
inline int Digit(float value) {
  return value > 0 && std::isfinite(value) ? static_cast<int>(std::log10(double{value})) + 1 : 1;
}

}  // namespace jorvel::inline Extensions
