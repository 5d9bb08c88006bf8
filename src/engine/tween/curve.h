// A value that changes over time, given by keys: designer curves, colour gradients and the tracks of a clip.
//
// In YAML a curve is a map from time to value. A key may name the ease that leads up to it; `ease` sets the default:
//   {0: 0, 0.3 OutQuad: 1.2, 1: 1, ease: InOutSine}
// It may also be a list of values spread evenly from time 0 to 1, one constant value, or (for numbers) an ease's name.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/value.h"
#include "engine/tween/ease.h"

namespace jorvel {

// When a key is reached, and how.
struct KeyTiming {
  float time = 0;
  Ease ease = Ease::Linear;
};

// What the times in a map of keys are measured against.
struct KeySyntax {
  Ease defaultEase = Ease::Linear;
  float frameRate = 60;  // "12f" is frame 12.
  float length = 1;      // "50%" is half of this, and "end" all of it. Negative when it is not known.

  // Reads "TIME" or "TIME EASE". Errors point at `where`.
  KeyTiming Read(std::string_view text, const Value& where) const;
  // Visits the keys of a map, which must be in order of time.
  void ForEachKey(const Value& keys, const std::function<void(KeyTiming, const Value&)>& visit) const;
};

Ease ReadEase(const Value& name);

template <class T>
class Curve {
 public:
  struct Key {
    float time = 0;
    T value{};
    Ease ease = Ease::Linear;  // Shapes the way from the key before to this one.

    bool operator==(const Key&) const = default;
  };

  Curve() = default;
  // The keys are in order of time.
  Curve(std::initializer_list<Key> keys) : mKeys(keys) {}
  explicit Curve(std::vector<Key> keys) : mKeys(std::move(keys)) {}

  static Curve Constant(T value) { return {Key{0, value}}; }
  // For `AnimationCurve` and `Gradient`.
  static Curve FromValue(const Value& value);

  const std::vector<Key>& keys() const { return mKeys; }
  bool empty() const { return mKeys.empty(); }
  float duration() const { return mKeys.empty() ? 0 : mKeys.back().time; }

  // Holds the first and the last value outside the keys; zero without keys.
  T Evaluate(float time) const {
    const auto next = std::ranges::upper_bound(mKeys, time, {}, &Key::time);
    if (next == mKeys.end()) return mKeys.empty() ? T{} : mKeys.back().value;
    if (next == mKeys.begin()) return next->value;
    const Key& previous = *std::prev(next);
    const float progress = EvaluateEase(next->ease, (time - previous.time) / (next->time - previous.time));
    return LerpUnclamped(previous.value, next->value, progress);
  }

  bool operator==(const Curve&) const = default;

 private:
  std::vector<Key> mKeys;
};

using AnimationCurve = Curve<float>;
using Gradient = Curve<Color>;

template <>
AnimationCurve AnimationCurve::FromValue(const Value& value);
template <>
Gradient Gradient::FromValue(const Value& value);

}  // namespace jorvel
