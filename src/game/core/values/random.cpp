/*
 * Turns one four-word xorshift state into integers, floats, text, points, rotations and colours.
 * GetNext() advances the state, the two Range() overloads fit its result to an interval, and the
 * other draws build on those. Since every draw moves the same state, a seed replays the same
 * results only while the draws keep their order.
 */
#include "game/core/values/random.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>

#include "engine/scene/random.h"

namespace jorvel::Types {
namespace {

constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

int32_t WrappingAdd(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b); }

// A zero vector has no direction to normalise, so it gets the z axis.
Vector3 Direction(Vector3 vector) { return vector == Vector3(0) ? Vector3(0, 0, 1) : glm::normalize(vector); }

// Along the great circle between two unit vectors.
Vector3 Slerp(Vector3 from, Vector3 to, float t) {
  return glm::slerp(Quaternion(1, 0, 0, 0), Quaternion(from, to), Clamp01(t)) * from;
}

}  // namespace

Random::Random() : Random(static_cast<int32_t>(EngineRandom::Next())) {}

void Random::InitState(int32_t seed) {
  // The mask keeps the shift count from 0 to 31, as the language requires. Seed 1 shifts by 17,
  // giving x = 2, y = 3, z = 1 and w = 1.
  x = (seed << (WrappingAdd(seed, 16) & 31)) >> 16;
  y = WrappingAdd(seed, x);
  z = x ^ y;
  w = seed;
}

int32_t Random::GetNext() {
  const int32_t t = x ^ (x << 11);
  x = y;
  y = z;
  z = w;
  // The shifts copy the sign, so each XOR of a word with its own shift clears it.
  w = w ^ (w >> 19) ^ t ^ (t >> 8);
  return w;
}

int32_t Random::Range(int32_t min, int32_t max) {
  // Counted in 64 bits, since the full int range overflows 32. For 1 to 6 the count is 6, and a
  // GetNext() of 10 gives 1 + (5 + 1) % 6 = 1.
  const int64_t count = std::max<int64_t>(int64_t{max} - min + 1, 1);
  return static_cast<int32_t>(min + ((GetNext() >> 1) + 1) % count);
}

float Random::Range(float min, float max) {
  const auto first = static_cast<int64_t>(min * FLOAT_DIGIT);
  // For 0 to 1 this is 100001, so the remainder below runs from 0 to 100001 and the result can
  // reach 1.00001. A reversed range leaves 0 steps and so one possible result.
  const int64_t steps = std::max<int64_t>(static_cast<int64_t>(max * FLOAT_DIGIT) - first + 1, 0);
  return static_cast<float>(first + ((GetNext() >> 1) + steps) % (steps + 1)) / FLOAT_DIGIT;
}

int32_t Random::RangeUntil(int32_t min, int32_t max, const std::function<bool(int32_t)>& accept, uint32_t maxLoop) {
  // The 64-bit counter starts at 1, so in practice it never equals a `maxLoop` of 0.
  for (uint64_t draws = 1;; ++draws) {
    const int32_t drawn = Range(min, max);
    if (!accept || accept(drawn) || draws == maxLoop) return drawn;
  }
}

std::string Random::GetRandomString(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += PickUp(kAlphabet);
  return text;
}

// Braces keep the draws in the order written.
Vector2 Random::insideUnitCircle() { return {Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)}; }

Vector3 Random::insideUnitSphere() { return {insideUnitCircle(), Range(-1.0f, 1.0f)}; }

Vector3 Random::onUnitSphere() {
  const Vector3 from = Direction(insideUnitSphere());
  const Vector3 to = Direction(insideUnitSphere());
  return Slerp(from, to, value());
}

Quaternion Random::rotationUniform() {
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  // value() can slightly exceed 1, and the square root of 1 - share would then be NaN.
  const float share = Clamp01(value());
  const float firstAngle = kTurn * value();
  const float secondAngle = kTurn * value();
  Quaternion result;
  result.x = std::sqrt(1 - share) * std::sin(firstAngle);
  result.y = std::sqrt(1 - share) * std::cos(firstAngle);
  result.z = std::sqrt(share) * std::sin(secondAngle);
  result.w = std::sqrt(share) * std::cos(secondAngle);
  return result;
}

Quaternion Random::rotation() {
  Quaternion result = rotationUniform();
  result.w = 1;
  return result;
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
  const HSV hsv{Lerp(hueMin, hueMax, value()), Lerp(saturationMin, saturationMax, value()),
                Lerp(valueMin, valueMax, value())};
  // HSVToRGB() drops the alpha, so it is drawn last and set on the finished colour.
  return HSV::HSVToRGB(hsv).WithAlpha(Lerp(alphaMin, alphaMax, value()));
}

Color Random::ColorHSV(const HSV& min, const HSV& max) {
  return ColorHSV(min.Hue, max.Hue, min.Saturation, max.Saturation, min.Value, max.Value, min.Alpha, max.Alpha);
}

}  // namespace jorvel::Types
