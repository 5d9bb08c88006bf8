/*
 * Carries out the longer vector, rotation, rectangle and colour operations on top of glm. ToEuler
 * reads its angles out of the Y * X * Z product that FromEuler builds, so a new order in one needs
 * new formulas in the other. ToEuler also relies on Repeat to bring its angles into range.
 */
#include "engine/base/math.h"

#include <array>
#include <charconv>
#include <cmath>

namespace jorvel {

float Repeat(float value, float length) {
  const float wrapped = value - std::floor(value / length) * length;
  // Repeat(-30, 360) gives -30 + 360 = 330. A value just below 0 can round to `length` itself,
  // outside the range, and becomes 0.
  return wrapped >= 0 && wrapped < length ? wrapped : 0.0f;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  const float omega = 2 / std::max(smoothTime, 0.0001f);
  const float k = omega * deltaTime;
  const float decay = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);  // close to exp(-k)
  const float distance = current - target;
  const float pull = (velocity + omega * distance) * deltaTime;
  velocity = (velocity - omega * pull) * decay;
  const float result = target + (distance + pull) * decay;
  // Going from 0 to 10, a result of 10.2 has passed the target: the step ends on 10, and the
  // velocity is dropped so that the next one does not carry on beyond it.
  if ((target > current) != (result > target)) return result;
  velocity = 0;
  return target;
}

Quaternion FromEuler(Vector3 degrees) {
  const Vector3 radians = glm::radians(degrees);
  return glm::angleAxis(radians.y, Vector3(0, 1, 0)) * glm::angleAxis(radians.x, Vector3(1, 0, 0)) *
         glm::angleAxis(radians.z, Vector3(0, 0, 1));
}

// X comes out within 90 degrees of level, so (120, 0, 0) reads back as (60, 180, 180), the same
// rotation.
Vector3 ToEuler(Quaternion rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float cosX = std::hypot(m[2][0], m[2][2]);
  Vector3 radians(std::atan2(-m[2][1], cosX), 0, 0);
  constexpr float kGimbalLock = 1e-4f;
  if (cosX > kGimbalLock) {
    radians.y = std::atan2(m[2][0], m[2][2]);
    radians.z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down, Y and Z turn about one axis; Z stays 0 and Y takes the whole
    // turn.
    radians.y = std::atan2(-m[0][2], m[0][0]);
  }
  // Rounding noise just below 0 would otherwise read as 360.
  const auto wrap = [](float degrees) { return std::abs(degrees) < 1e-4f ? 0.0f : Repeat(degrees, 360); };
  const Vector3 degrees = glm::degrees(radians);
  return {wrap(degrees.x), wrap(degrees.y), wrap(degrees.z)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  if (glm::length(forward) == 0) return {1, 0, 0, 0};
  const Vector3 z = glm::normalize(forward);
  const Vector3 side = glm::cross(up, z);
  // When `up` is parallel to `forward` the cross product vanishes and cannot be normalized, so X
  // stands in.
  const Vector3 x = glm::length(side) > 1e-6f ? glm::normalize(side) : Vector3(1, 0, 0);
  return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

Rect Rect::Intersection(const Rect& other) const {
  const Vector2 low = glm::max(min(), other.min());
  // The inner max keeps sizes from going negative: spans 0 to 2 and 5 to 6 give 5 to 5.
  return FromCorners(low, glm::max(low, glm::min(max(), other.max())));
}

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
  const size_t digits = text.size() == 3 ? 1 : 2;
  std::array<float, 4> channels{1, 1, 1, 1};
  for (size_t i = 0; i < text.size() / digits; ++i) {
    const char* begin = text.data() + i * digits;
    unsigned value = 0;
    // Parsing stops at the first character that is not a hex digit, so "#12G" is refused here.
    if (std::from_chars(begin, begin + digits, value, 16).ptr != begin + digits) return std::nullopt;
    channels[i] = static_cast<float>(value) / (digits == 1 ? 15.0f : 255.0f);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace jorvel
