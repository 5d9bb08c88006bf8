// What sliders and scrollbars share: a value from 0 to 1 laid along the rectangle of a handle's parent.
#pragma once

#include <optional>

#include "engine/ui/events/pointer_event.h"
#include "engine/ui/layout/layout.h"

namespace jorvel {

enum class TrackDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Anchors `part` to that stretch of its parent, and to the parent's whole breadth.
void AnchorOnTrack(Transform& part, TrackDirection direction, float from, float to);

// How far along the parent of `part` the finger is; outside 0 to 1 beyond its ends.
std::optional<float> PointerOnTrack(Transform& part, TrackDirection direction, const PointerEventData& event);

}  // namespace jorvel
