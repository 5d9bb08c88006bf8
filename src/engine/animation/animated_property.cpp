/*
 * Keeps a table from property names to finders, each of which turns a scene object into read and
 * write access to that property. The transform's properties and `active` are built in, and other
 * files add theirs through `RegisterAnimatedProperty`. The loading of clips only asks whether a
 * name is known; whether a given object offers it comes out in `FindAnimatedProperty`, which tries
 * the name's finders in turn until one accepts.
 */
#include "engine/animation/animated_property.h"

#include <map>

namespace jorvel {
namespace {

// Finders of one name keep the order in which they were added.
using Finders = std::multimap<std::string_view, AnimatedProperty::Finder>;

template <class Getter, class Setter>
AnimatedProperty::Finder OfTransform(Getter get, Setter set) {
  return [get, set](SceneObject& object) {
    return AnimatedProperty{object.transform(), ChannelAccess::Of(object.transform(), get, set)};
  };
}

Vector3 AnchoredPosition(const Transform& transform) {
  return {transform.anchoredPosition(), transform.localPosition().z};
}

// On a rect, a changed z goes through the local position, which takes the anchored x and y along
// with it, so the anchored write has to come last.
void SetAnchoredPosition(Transform& transform, Vector3 position) {
  if (!transform.isRect()) return transform.SetLocalPosition(position);
  if (position.z != transform.localPosition().z) transform.SetLocalPosition(position);
  transform.SetAnchoredPosition(position);
}

// Around 0, so that a fade from a tilt of -10 degrees does not start at 350.
Vector3 SignedAngles(const Transform& transform) {
  const Vector3 angles = transform.localEulerAngles();
  // 350 becomes 350 - 360 = -10, while 90 stays 90.
  return angles - 360.0f * glm::round(angles / 360.0f);
}

AnimatedProperty FindActivity(SceneObject& object) {
  return {object, ChannelAccess::Of([&object] { return object.activeSelf() ? 1.0f : 0.0f; },
                                    [&object](float active) { object.SetActive(active != 0); })};
}

// Static inside a function, so that it is built on first use, even by a registration that runs
// before `main`.
Finders& AllFinders() {
  static Finders finders{
      {"position", OfTransform(AnchoredPosition, SetAnchoredPosition)},
      {"localPosition", OfTransform(&Transform::localPosition, &Transform::SetLocalPosition)},
      {"rotation", OfTransform(SignedAngles, &Transform::SetLocalEulerAngles)},
      {"scale", OfTransform(&Transform::localScale,
                            [](Transform& transform, Vector3 scale) { transform.SetLocalScale(scale); })},
      {"size", OfTransform(&Transform::sizeDelta, &Transform::SetSizeDelta)},
      {kActiveProperty, FindActivity},
  };
  return finders;
}

}  // namespace

bool IsAnimatedProperty(std::string_view name) { return AllFinders().contains(name); }

std::optional<AnimatedProperty> FindAnimatedProperty(SceneObject& object, std::string_view name) {
  for (auto [finder, end] = AllFinders().equal_range(name); finder != end; ++finder) {
    if (std::optional<AnimatedProperty> property = finder->second(object)) return property;
  }
  return std::nullopt;
}

// The table keeps a view of `name`, not a copy, so the characters must live as long as the
// program.
bool RegisterAnimatedProperty(std::string_view name, AnimatedProperty::Finder find) {
  AllFinders().emplace(name, std::move(find));
  return true;
}

}  // namespace jorvel
