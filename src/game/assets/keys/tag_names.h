// The tags that the game puts on scene objects. A tag's text is its member's name.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/enum_names.h"
#include "game/core/containers/enum_comparer.h"

namespace jorvel {

enum class TagNameEnum : int32_t {
  Untagged = 1 << 0,
  Respawn = 1 << 1,
  Finish = 1 << 2,
  EditorOnly = 1 << 3,
  MainCamera = 1 << 4,
  Player = 1 << 5,
  GameController = 1 << 6,
  HiddenObject = 1 << 7,
  HiddenObjectController = 1 << 8,
  HiddenGameManager = 1 << 9,
  HiddenPosition = 1 << 10,
  MapData = 1 << 11,
  Path = 1 << 12,
  HiddenEvent = 1 << 13,
  LimitedPhotograph = 1 << 14,
  CityMob = 1 << 15,
  Landmark = 1 << 16,
};

template <>
std::span<const EnumMember> EnumMembers<TagNameEnum>();

using TagNameEnumComparer = EnumComparer<TagNameEnum>;

namespace TagNameHelper {

// Empty for anything but a single tag.
std::string_view GetTagName(TagNameEnum tag);
// Zero unless a tag matches exactly.
TagNameEnum Convert(std::string_view tag);

}  // namespace TagNameHelper
}  // namespace jorvel
