// The game's scenes by enum, name and path. A value without a member gives an empty text, an unknown text zero.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/containers/enum_comparer.h"

namespace jorvel {

enum class SceneNameEnum : int32_t {
  GameStateMain = 1,
  RebootScene,
  TitleScene,
  TransitionScene,
  PuzzleScene,
  CityScene,
  CollectionScene,
  ItemScene,
  FriendScene,
  DebugScene,
  DownloadScene,
};

using SceneNameEnumComparer = EnumComparer<SceneNameEnum>;

namespace SceneNameHelper {

std::string_view GetFullName(SceneNameEnum scene);
std::string_view GetShortName(SceneNameEnum scene);
SceneNameEnum ConvertFromFull(std::string_view name);
// A path is "Assets/Scenes/NAME.scene".
SceneNameEnum ConvertFromPath(std::string_view path);

}  // namespace SceneNameHelper
}  // namespace jorvel
