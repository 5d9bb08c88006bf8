// Code that a controller attaches to its states by name:
//
//   behaviours: [Blink, {Vanish: {delay: 0.2}}]
//
// Each animator has its own instance for each state. A behaviour with settings takes them in a constructor from
// `const Value&`. Register it in its .cpp with REGISTER_STATE_BEHAVIOUR(Vanish).
#pragma once

#include <memory>
#include <string_view>

#include "engine/base/value.h"

namespace jorvel {

class Animator;

struct AnimatorStateInfo {
  int32_t shortNameHash = 0;
  int32_t fullPathHash = 0;
  int layer = 0;
  // 1 is the clip's end. It counts on from there, whether the clip loops or holds its last frame.
  float normalizedTime = 0;
  // Of the clip, in seconds.
  float length = 0;
  bool loop = false;

  // "STATE" or "LAYER.STATE".
  bool IsName(std::string_view name) const;
};

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;

  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
  // Each frame, after the clip has been applied and its events sent.
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}

  // Null for an unknown name. Throws ValueError on bad settings.
  static std::unique_ptr<StateBehaviour> Create(std::string_view name, const Value& settings);

  template <class T>
  static bool Register(std::string_view name) {
    return Register(name, [](const Value& settings) -> std::unique_ptr<StateBehaviour> {
      if constexpr (std::is_constructible_v<T, const Value&>) {
        return std::make_unique<T>(settings);
      } else {
        settings.AllowOnly({});
        return std::make_unique<T>();
      }
    });
  }

 private:
  static bool Register(std::string_view name, std::unique_ptr<StateBehaviour> (*create)(const Value&));
};

#define REGISTER_STATE_BEHAVIOUR(Type) \
  [[maybe_unused]] static const bool kRegistered##Type = ::jorvel::StateBehaviour::Register<Type>(#Type)

}  // namespace jorvel
