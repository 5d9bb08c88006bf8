/*
 * Shows at most one of the three marks: the special mode's while that mode is on, otherwise the
 * one matching the time zone.
 */
#include "game/puzzle/screen/time_zone_mark.h"

#include "game/core/scene/scene_extensions.h"

namespace jorvel {

void ShowTimeZoneMark(SceneNode day, SceneNode night, SceneNode specialMode, Define::City::TimeZone zone,
                      bool inSpecialMode) {
  SafeSetActive(specialMode, inSpecialMode);
  SafeSetActive(day, !inSpecialMode && zone == Define::City::TimeZone::Day);
  SafeSetActive(night, !inSpecialMode && zone == Define::City::TimeZone::Night);
}

}  // namespace jorvel
