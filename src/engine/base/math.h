// Vectors, rotations, rectangles and colours. Space is left-handed: X right, Y up, Z away from the viewer.
// Angles are in degrees.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>

namespace jorvel {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

template <class T>
T LerpUnclamped(const T& from, const T& to, float t) {
  return from + (to - from) * t;
}

template <class T>
T Lerp(const T& from, const T& to, float t) {
  return LerpUnclamped(from, to, Clamp01(t));
}

// Where `value` lies between the two ends, from 0 to 1; 0 when they are equal.
inline float InverseLerp(float from, float to, float value) {
  return from == to ? 0.0f : Clamp01((value - from) / (to - from));
}

// Wraps `value` into [0, length).
float Repeat(float value, float length);

// One step of a critically damped spring that reaches `target` in about `smoothTime` and never passes it.
// `velocity` carries its state from step to step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// Turns about Z first, then X, then Y.
Quaternion FromEuler(Vector3 degrees);
// Each angle is in [0, 360).
Vector3 ToEuler(Quaternion rotation);
// The rotation that points +Z along `forward`.
Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0});

// (x, y) is the lower left corner.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static Rect FromCorners(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }

  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  bool Overlaps(const Rect& other) const {
    return other.x < x + width && x < other.x + other.width && other.y < y + height && y < other.y + other.height;
  }
  // Has no area when the two do not overlap.
  Rect Intersection(const Rect& other) const;

  bool operator==(const Rect&) const = default;
};

// Channels run from 0 to 1; alpha is not premultiplied.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {}; }
  // "#RGB", "#RRGGBB" or "#RRGGBBAA".
  static std::optional<Color> Parse(std::string_view text);

  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
  bool operator==(const Color&) const = default;
};

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  Vector3 At(float distance) const { return origin + direction * distance; }
};

}  // namespace jorvel
