/*
 * Packs colours into 32-bit words and does channel-wise arithmetic on them. The float versions
 * reduce each channel to a byte and then share the packing of the byte versions.
 */
#include "game/core/values/color_extensions.h"

#include <bit>
#include <cmath>

namespace jorvel::inline Extensions {

// Red is widened first because a byte is promoted to a signed int, where a value of 128 or more
// would reach the sign bit.
uint32_t ToRGBA(Color32 color) { return uint32_t{color.r} << 24 | color.g << 16 | color.b << 8 | color.a; }

// Rotating by one byte brings alpha from the bottom to the top: 0x01020304 becomes 0x04010203.
uint32_t ToARGB(Color32 color) { return std::rotr(ToRGBA(color), 8); }

uint32_t ToRGBA(const Color& color) {
  // Truncation means 0.5 gives 127, and only a full 1 gives 255.
  const auto byte = [](float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255); };
  return ToRGBA(Color32{byte(color.r), byte(color.g), byte(color.b), byte(color.a)});
}

uint32_t ToARGB(const Color& color) { return std::rotr(ToRGBA(color), 8); }

Color NormalizeRGB(const Color& color) {
  const float length = std::hypot(color.r, color.g, color.b);
  // Alpha neither counts toward the length nor is scaled: (3, 4, 0) becomes (0.6, 0.8, 0).
  return length == 0 ? color : Color{color.r / length, color.g / length, color.b / length, color.a};
}

Color Pow(const Color& color, float power) {
  return {std::pow(color.r, power), std::pow(color.g, power), std::pow(color.b, power), std::pow(color.a, power)};
}

Color Lerp(std::span<const Color> stops, float t) {
  if (stops.empty()) return Color::Clear();
  const size_t last = stops.size() - 1;
  // Written as `t > 0` so that NaN also lands on the first stop. With three stops, 0.75 gives
  // place 1.5, halfway between the last two.
  const float place = t > 0 ? Clamp01(t) * static_cast<float>(last) : 0;
  const auto before = static_cast<size_t>(place);
  return LerpUnclamped(stops[before], stops[std::min(before + 1, last)], place - static_cast<float>(before));
}

Color MoveTowards(const Color& color, const Color& target, float step) {
  const auto move = [step](float from, float to) {
    // Landing exactly on the target within one step prevents overshoot: with a step of 0.3, 0.2
    // goes to 0.5, 0.8 and then 1.
    return std::abs(to - from) <= step ? to : from + std::copysign(1.0f, to - from) * step;
  };
  return {move(color.r, target.r), move(color.g, target.g), move(color.b, target.b), move(color.a, target.a)};
}

}  // namespace jorvel::inline Extensions
