// The mark beside a stage's number in the start, pause and win popups: day, night, or the special mode's own, which
// stands for both.
#pragma once

#include "game/city/time_zone.h"
#include "game/core/scene/scene_node.h"

namespace jorvel {

// Shows one of the three marks and hides the others; any of them may be unbound.
void ShowTimeZoneMark(SceneNode day, SceneNode night, SceneNode specialMode, Define::City::TimeZone zone,
                      bool inSpecialMode);

}  // namespace jorvel
