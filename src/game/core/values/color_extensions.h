// Colours to and from 32-bit words, and a little arithmetic on them.
// A name lists the channels from the word's high byte down; X is a byte that is ignored, for an opaque colour.
#pragma once

#include <cstdint>
#include <span>

#include "engine/base/math.h"
#include "engine/render/bitmap.h"

namespace jorvel::inline Extensions {

constexpr Color ToRGBA(uint32_t word) {
  const auto channel = [word](int shift) { return static_cast<float>(word >> shift & 0xFF) / 255; };
  return {channel(24), channel(16), channel(8), channel(0)};
}
constexpr Color ToARGB(uint32_t word) { return ToRGBA(word << 8 | word >> 24); }
constexpr Color ToRGBX(uint32_t word) { return ToRGBA(word | 0xFF); }
constexpr Color ToXRGB(uint32_t word) { return ToRGBX(word << 8); }

uint32_t ToRGBA(Color32 color);
uint32_t ToARGB(Color32 color);
// Channels are clamped, then truncated.
uint32_t ToRGBA(const Color& color);
uint32_t ToARGB(const Color& color);

// Scales red, green and blue to a vector of length 1. Black stays black.
Color NormalizeRGB(const Color& color);
// Every channel, alpha too.
Color Pow(const Color& color, float power);
// The colour at `t`, from 0 to 1, of a gradient with evenly spaced stops. Clear when there is none.
Color Lerp(std::span<const Color> stops, float t);
// Moves each channel toward the target by at most `step`.
Color MoveTowards(const Color& color, const Color& target, float step);

}  // namespace jorvel::inline Extensions
