// The pseudo-random generator of scene code: xorshift-128, made where it is needed. The puzzle has its own.
#pragma once

#include <cstdint>
#include <functional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "game/core/lifetime/disposable.h"
#include "game/core/values/hsv.h"

namespace jorvel::Types {

class Random : public Disposable {
 public:
  // Floats are drawn in this many steps to a unit.
  static constexpr float FLOAT_DIGIT = 100000.0f;

  // Seeded from the engine's generator, so that a run can be replayed.
  Random();
  explicit Random(int32_t seed) { InitState(seed); }

  void InitState(int32_t seed);

  // Both bounds are included. A reversed range gives `min`.
  int32_t Range(int32_t min, int32_t max);
  // From `min` to one step above `max`.
  float Range(float min, float max);
  float value() { return Range(0.0f, 1.0f); }

  // Draws until `accept` takes the number, or gives the last of `maxLoop` draws; 0 sets no limit.
  int32_t RangeUntil(int32_t min, int32_t max, const std::function<bool(int32_t)>& accept, uint32_t maxLoop = 0);

  // True with a probability from 0 to 1.
  bool Lottery(float probability) { return value() <= Clamp01(probability); }
  bool Choice() { return GetNext() % 2 == 0; }

  template <std::ranges::random_access_range R>
  std::ranges::range_value_t<R> PickUp(const R& items) {
    if (std::ranges::empty(items)) throw std::invalid_argument("Nothing to pick from");
    return std::ranges::begin(items)[Range(0, static_cast<int32_t>(std::ranges::size(items)) - 1)];
  }

  template <std::ranges::input_range R>
  [[nodiscard]] std::vector<std::ranges::range_value_t<R>> Shuffle(const R& items) {
    std::vector<std::ranges::range_value_t<R>> shuffled;
    for (const auto& item : items) {
      shuffled.insert(shuffled.begin() + Range(0, static_cast<int32_t>(shuffled.size())), item);
    }
    return shuffled;
  }

  // ASCII letters and digits.
  std::string GetRandomString(int length);

  // Despite their names, a point of the square and of the cube from -1 to 1.
  Vector2 insideUnitCircle();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Quaternion rotationUniform();
  // The same with w at 1, and not normalised.
  Quaternion rotation();

  Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0, float saturationMax = 1,
                 float valueMin = 0, float valueMax = 1, float alphaMin = 0, float alphaMax = 1);
  Color ColorHSV(const HSV& min, const HSV& max);

 private:
  // Never negative.
  int32_t GetNext();

  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t w = 0;
};

}  // namespace jorvel::Types
