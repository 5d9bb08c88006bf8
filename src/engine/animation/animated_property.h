// The properties that a clip can drive, by name. A component offers one of its own with a line in its .cpp:
//
//   REGISTER_ANIMATED_PROPERTY(Gauge, level, SetLevel);   // tracks: {Bar: {level: {0: 0, 1: 1}}}
//
// The value is a float, a vector or a colour.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/scene/scene_object.h"
#include "engine/tween/channels.h"

namespace jorvel {

class Sprite;

// These two jump from key to key and are never blended.
inline constexpr std::string_view kActiveProperty = "active";
inline constexpr std::string_view kSpriteProperty = "sprite";

// One property of one object. It may be used while `owner` lives.
struct AnimatedProperty {
  using Finder = std::function<std::optional<AnimatedProperty>(SceneObject&)>;

  Ref<Object> owner;
  ChannelAccess numbers;
  // For a sprite, in place of `numbers`.
  std::function<std::shared_ptr<Sprite>()> getSprite = {};
  std::function<void(const std::shared_ptr<Sprite>&)> setSprite = {};
};

bool IsAnimatedProperty(std::string_view name);
// None when no component of the object offers it.
std::optional<AnimatedProperty> FindAnimatedProperty(SceneObject& object, std::string_view name);

// Where several components of one object offer a name, the one registered first is driven.
bool RegisterAnimatedProperty(std::string_view name, AnimatedProperty::Finder find);

template <class Owner, class Getter, class Setter>
bool RegisterAnimatedProperty(std::string_view name, Getter get, Setter set) {
  return RegisterAnimatedProperty(name, [get, set](SceneObject& object) -> std::optional<AnimatedProperty> {
    const Ref<Owner> owner = object.GetComponent<Owner>();
    if (!owner) return std::nullopt;
    return AnimatedProperty{owner, ChannelAccess::Of(*owner, get, set)};
  });
}

#define REGISTER_ANIMATED_PROPERTY(Type, getter, setter)          \
  [[maybe_unused]] static const bool kAnimated##Type##_##getter = \
      ::jorvel::RegisterAnimatedProperty<Type>(#getter, &Type::getter, &Type::setter)

}  // namespace jorvel
