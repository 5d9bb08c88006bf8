/*
 * Maps scene values to their member names and back through the enum's own spelling. A path is
 * first cut down to its name and then takes the same lookup as a full name.
 */
#include "game/assets/keys/scene_names.h"

#include "engine/base/enum_names.h"

namespace jorvel::SceneNameHelper {

std::string_view GetFullName(SceneNameEnum scene) { return EnumName(scene); }

std::string_view GetShortName(SceneNameEnum scene) { return GetFullName(scene); }

SceneNameEnum ConvertFromFull(std::string_view name) {
  return EnumFromName<SceneNameEnum>(name).value_or(SceneNameEnum{});
}

SceneNameEnum ConvertFromPath(std::string_view path) {
  constexpr std::string_view kFolder = "Assets/Scenes/";
  constexpr std::string_view kExtension = ".scene";
  // The folder ends in a slash and the extension begins with a dot, so the two cannot overlap and
  // both cuts stay in range. "Assets/Scenes/CityScene.scene" leaves "CityScene".
  if (!path.starts_with(kFolder) || !path.ends_with(kExtension)) return {};
  path.remove_prefix(kFolder.size());
  path.remove_suffix(kExtension.size());
  return ConvertFromFull(path);
}

}  // namespace jorvel::SceneNameHelper
