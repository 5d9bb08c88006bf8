// Tweens and clips treat every value as up to four numbers.
#pragma once

#include <functional>

#include "engine/base/math.h"

namespace jorvel {

inline Vector4 ToChannels(float value) { return {value, 0, 0, 0}; }
inline Vector4 ToChannels(Vector2 value) { return {value, 0, 0}; }
inline Vector4 ToChannels(Vector3 value) { return {value, 0}; }
inline Vector4 ToChannels(Color value) { return {value.r, value.g, value.b, value.a}; }

template <class T>
T FromChannels(Vector4 channels) {
  if constexpr (std::is_same_v<T, Color>) {
    return {channels.x, channels.y, channels.z, channels.w};
  } else if constexpr (std::is_arithmetic_v<T>) {
    return static_cast<T>(channels.x);
  } else {
    return T(channels);
  }
}

// Reads and writes one property of one object, which its user keeps track of.
struct ChannelAccess {
  std::function<Vector4()> get;
  std::function<void(Vector4)> set;

  template <class Getter, class Setter>
  static ChannelAccess Of(Getter get, Setter set) {
    using T = std::remove_cvref_t<decltype(get())>;
    return {[get] { return ToChannels(get()); }, [set](Vector4 value) { set(FromChannels<T>(value)); }};
  }

  template <class Owner, class Getter, class Setter>
  static ChannelAccess Of(Owner& owner, Getter get, Setter set) {
    return Of([&owner, get] { return std::invoke(get, owner); },
              [&owner, set](auto value) { std::invoke(set, owner, value); });
  }
};

}  // namespace jorvel
