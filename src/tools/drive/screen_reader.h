// What a player would see and could tap on the screen as it is now. Points are the engine's, from the lower left.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace jorvel::ScreenReader {

struct TapTarget {
  Ref<SceneObject> object;
  Vector2 point;
};

// The active objects whose path ends in `ending`, which starts at a name.
std::vector<Ref<SceneObject>> FindByEnding(std::string_view ending);
// A point where a tap reaches the object, or something in it; none when it is covered or off the screen.
std::optional<Vector2> FindTapPoint(SceneObject& object);
// Everything that takes a click and that a tap would reach; only those named `names`, when it is not empty.
std::vector<TapTarget> Buttons(std::span<const std::string_view> names = {});
// Without their tags.
std::vector<std::string> Texts();

}  // namespace jorvel::ScreenReader
