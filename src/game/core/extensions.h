// All of `Extensions` in one include. That namespace is inline, so `SafeSetActive(mBadge, true)` needs no prefix;
// write `Extensions::Hide(mGroup)` where a member function of the same name is in the way.
#pragma once

#include "game/core/containers/collection_extensions.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/scene/transform_extensions.h"
#include "game/core/scene/view_extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/color_extensions.h"
#include "game/core/values/number_extensions.h"
