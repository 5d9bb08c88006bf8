/*
 * Converts between shares of a track and places on it: one function anchors a part to a stretch,
 * the other reads the finger's share from the parent's rectangle. Both mirror reversed directions,
 * so callers count from the track's own start.
 */
#include "engine/ui/widgets/track.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {
namespace {

Axis AxisOf(TrackDirection direction) {
  const bool horizontal = direction == TrackDirection::LeftToRight || direction == TrackDirection::RightToLeft;
  return horizontal ? Axis::Horizontal : Axis::Vertical;
}

bool IsReversed(TrackDirection direction) {
  return direction == TrackDirection::RightToLeft || direction == TrackDirection::TopToBottom;
}

}  // namespace

void AnchorOnTrack(Transform& part, TrackDirection direction, float from, float to) {
  Vector2 min{0};
  Vector2 max{1};
  // Reversed, the ends also trade places so that min stays below max: 0.2 to 0.5 becomes 0.5 to
  // 0.8.
  Along(min, AxisOf(direction)) = IsReversed(direction) ? 1 - to : from;
  Along(max, AxisOf(direction)) = IsReversed(direction) ? 1 - from : to;
  part.SetAnchors(min, max);
}

std::optional<float> PointerOnTrack(Transform& part, TrackDirection direction, const PointerEventData& event) {
  if (!part.parent()) return std::nullopt;
  Transform& track = *part.parent();
  const auto point = RectUtility::ScreenPointToLocalPoint(track, event.position, event.pressCamera.get());
  const float length = Along(track.rect().size(), AxisOf(direction));
  if (!point || length <= 0) return std::nullopt;
  // Measured from the rectangle's edge, since the local origin may lie elsewhere: on a track from
  // -50 to 50, point 25 gives 0.75, or 0.25 reversed.
  const float share = Along(*point - track.rect().min(), AxisOf(direction)) / length;
  return IsReversed(direction) ? 1 - share : share;
}

}  // namespace jorvel
