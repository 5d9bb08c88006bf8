/*
 * Converts colours between RGB and HSV and does arithmetic on HSV values. Hue runs from 0 to 1
 * around a wheel of six sectors, and both conversions work by sector. Results of the operators
 * pass through one helper that wraps the hue, and then through the constructor, which clamps the
 * rest. Access by index, comparison and hashing share one table of members.
 */
#include "game/core/values/hsv.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/text/format.h"
#include "game/core/values/point.h"

namespace jorvel::Types {
namespace {

// The order here fixes the meaning of each index, and also the order in which the hash takes the
// members.
constexpr std::array kMembers{&HSV::Hue, &HSV::Saturation, &HSV::Value, &HSV::Alpha};

float HSV::* MemberAt(int index) {
  if (index < 0 || index >= std::ssize(kMembers)) throw std::out_of_range("Invalid HSV index!");
  return kMembers[index];
}

// The wrap must come before the constructor's clamp: a hue of 1.2 becomes 0.2 and -0.25 becomes
// 0.75, where clamping alone would give 1 and 0.
HSV WithWrappedHue(Vector4 hsv) { return {hsv.x - std::floor(hsv.x), hsv.y, hsv.z, hsv.w}; }

Color Hexcone(float hue, float saturation, float v) {
  if (saturation == 0) return {v, v, v, 1};
  if (v == 0) return Color::Black();
  const float sector = std::floor(hue * 6);
  // The negated form also catches NaN, which must not reach the cast to int below.
  if (!(sector >= -1 && sector <= 6)) return Color::Black();
  const float fraction = hue * 6 - sector;
  // `p` is the weakest channel, `q` one that falls across the sector and `t` one that rises. Hue
  // 0.25 at full saturation and value is sector 1, fraction 0.5, so the colour is (0.5, 1, 0).
  const float p = v * (1 - saturation);
  const float q = v * (1 - saturation * fraction);
  const float t = v * (1 - saturation * (1 - fraction));
  // Adding 6 keeps the remainder from being negative. Hue 1 is sector 6 and so gives the same red
  // as hue 0.
  switch ((static_cast<int>(sector) + 6) % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

// `sector` is where the dominant channel lies on a wheel of six; the other two follow it in the order R, G, B.
HSV FromDominant(float sector, float dominant, float next, float last) {
  const float value = Clamp01(dominant);
  if (value == 0) return {};
  const float spread = value - std::min(next, last);
  const float hue = (sector + (spread != 0 ? (next - last) / spread : next - last)) / 6;
  // Hue falls below 0 when red dominates and blue exceeds green: (1, 0, 0.5) gives -0.5 / 6, which
  // wraps to about 0.917. Alpha is 0 whatever the colour's own alpha was.
  return {hue < 0 ? hue + 1 : hue, spread / value, value, 0};
}

}  // namespace

HSV::HSV(float hue, float saturation, float value, float alpha)
    : Hue(Clamp01(hue)), Saturation(Clamp01(saturation)), Value(Clamp01(value)), Alpha(Clamp01(alpha)) {}

Color HSV::HSVToRGB(const HSV& hsv, bool hdr) {
  const Color color = Hexcone(hsv.Hue, hsv.Saturation, hsv.Value);
  return hdr ? color : Color{Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), 1};
}

// For (0.5, 1, 0) green dominates, and (2 + (0 - 0.5) / 1) / 6 gives hue 0.25. Ties between two
// channels within range may go to either, since both give the same hue: yellow is 1/6 from red's
// side and from green's.
HSV HSV::RGBToHSV(const Color& color) {
  if (color.b > color.g && color.b > color.r) return FromDominant(4, color.b, color.r, color.g);
  if (color.g > color.r) return FromDominant(2, color.g, color.b, color.r);
  return FromDominant(0, color.r, color.g, color.b);
}

float HSV::operator[](int index) const { return this->*MemberAt(index); }

// Clamps hue too, unlike the operators: 1.2 is stored as 1, not 0.2.
void HSV::Set(int index, float value) { this->*MemberAt(index) = Clamp01(value); }

bool HSV::Equals(const HSV& other) const {
  return std::ranges::all_of(kMembers, [&](auto member) { return SameValue(this->*member, other.*member); });
}

int32_t HSV::GetHashCode() const {
  size_t hash = 0;
  // NaN has many bit patterns, so all of them are hashed as 0.
  for (auto member : kMembers) hash = hash * 31 + (std::isnan(this->*member) ? 0 : std::hash<float>()(this->*member));
  return static_cast<int32_t>(hash);
}

std::string HSV::ToString(std::string_view format) const {
  // The first pass only puts the format into each placeholder: ".2f" gives "({0:.2f}, {1:.2f},
  // ...)", which the second pass fills with the numbers.
  return Format(fmt::format("({{0:{0}}}, {{1:{0}}}, {{2:{0}}}, {{3:{0}}})", format), Hue, Saturation, Value, Alpha);
}

// Alpha takes part as well, so subtracting two opaque values leaves an alpha of 0.
HSV HSV::operator+(const HSV& other) const { return WithWrappedHue(Vector4(*this) + Vector4(other)); }
HSV HSV::operator-(const HSV& other) const { return WithWrappedHue(Vector4(*this) - Vector4(other)); }
HSV HSV::operator*(const HSV& other) const { return WithWrappedHue(Vector4(*this) * Vector4(other)); }
HSV HSV::operator*(float factor) const { return WithWrappedHue(Vector4(*this) * factor); }
HSV HSV::operator/(float divisor) const { return WithWrappedHue(Vector4(*this) / divisor); }

}  // namespace jorvel::Types
