// A colour as hue, saturation and value, each from 0 to 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/codec/record.h"

namespace jorvel::Types {

// The constructors and setters clamp. The members themselves do not, so a stored colour is read back as it was.
struct HSV {
  float Hue = 0;
  float Saturation = 0;
  float Value = 0;
  float Alpha = 0;

  HSV() = default;
  HSV(float hue, float saturation, float value, float alpha = 1);
  explicit HSV(Vector4 vector) : HSV(vector.x, vector.y, vector.z, vector.w) {}
  explicit HSV(const Color& color) : HSV(RGBToHSV(color)) {}
  explicit operator Vector4() const { return {Hue, Saturation, Value, Alpha}; }
  explicit operator Color() const { return HSVToRGB(*this); }

  // Neither carries the alpha over: the first gives 1, the second 0. With `hdr` the channels are left unclamped.
  static Color HSVToRGB(const HSV& hsv, bool hdr = true);
  static HSV RGBToHSV(const Color& color);

  float h() const { return Hue; }
  float s() const { return Saturation; }
  float v() const { return Value; }
  float a() const { return Alpha; }
  void SetH(float hue) { Hue = Clamp01(hue); }
  void SetS(float saturation) { Saturation = Clamp01(saturation); }
  void SetV(float value) { Value = Clamp01(value); }
  void SetA(float alpha) { Alpha = Clamp01(alpha); }
  // The members by number, from 0 to 3. Any other throws std::out_of_range.
  float operator[](int index) const;
  void Set(int index, float value);

  // A NaN equals itself here.
  bool Equals(const HSV& other) const;
  bool operator==(const HSV& other) const { return Equals(other); }
  int32_t GetHashCode() const;
  // `format` is that of one number.
  std::string ToString(std::string_view format = "F3") const;

  // The hue of a result wraps round; the rest is clamped.
  HSV operator+(const HSV& other) const;
  HSV operator-(const HSV& other) const;
  HSV operator*(const HSV& other) const;
  HSV operator*(float factor) const;
  HSV operator/(float divisor) const;
  friend HSV operator*(float factor, const HSV& hsv) { return hsv * factor; }

  static void Describe(ArrayFields<HSV>& f) {
    f.NeverNil();
    f("Hue", &HSV::Hue);
    f("Saturation", &HSV::Saturation);
    f("Value", &HSV::Value);
    f("Alpha", &HSV::Alpha);
  }
};

}  // namespace jorvel::Types
