/*
 * Writes the size of the fitter's own rectangle, from the wishes of its layout elements or from a
 * ratio. The layout pass calls `SetLayout` once for each axis, horizontal first.
 */
#include "engine/ui/layout/fitters.h"

#include "engine/prefab/fields.h"

namespace jorvel {

REGISTER_COMPONENT(ContentSizeFitter);
REGISTER_COMPONENT(AspectRatioFitter);

void ContentSizeFitter::Describe(ComponentFields<ContentSizeFitter>& f) {
  f("width", &ContentSizeFitter::mHorizontalFit);
  f("height", &ContentSizeFitter::mVerticalFit);
}

void ContentSizeFitter::SetLayout(Axis axis) {
  const Fit fit = axis == Axis::Horizontal ? mHorizontalFit : mVerticalFit;
  if (fit == Fit::None) return;
  const LayoutSizes sizes = Layout::SizesOf(transform(), axis);
  Layout::SetSize(transform(), axis, fit == Fit::Min ? sizes.min : sizes.preferred);
}

void AspectRatioFitter::Describe(ComponentFields<AspectRatioFitter>& f) {
  f("mode", &AspectRatioFitter::mMode);
  f("ratio", &AspectRatioFitter::mRatio);
}

void AspectRatioFitter::Watch(LayoutStamp& stamp) {
  // The parent-fitting modes depend on the parent's size, which the stamp would otherwise miss.
  if (transform().parent()) stamp.Add(transform().parent()->rect().size());
}

void AspectRatioFitter::SetLayout(Axis) {
  // Written this way round, the test turns away NaN as well as zero and negative ratios, before
  // any division.
  if (!(mRatio > 0)) return;
  const Rect rect = transform().rect();
  switch (mMode) {
    case Mode::WidthControlsHeight: return Layout::SetSize(transform(), Axis::Vertical, rect.width / mRatio);
    case Mode::HeightControlsWidth: return Layout::SetSize(transform(), Axis::Horizontal, rect.height * mRatio);
    case Mode::FitInParent:
    case Mode::EnvelopeParent: return FitToParent();
  }
}

void AspectRatioFitter::FitToParent() {
  if (!transform().parent()) return;
  const Vector2 room = transform().parent()->rect().size();
  // In a 400 by 300 parent with a ratio of 2, the candidates are 400 and 600: fitting gives 400 by
  // 200, enveloping 600 by 300.
  const float width =
      mMode == Mode::FitInParent ? std::min(room.x, room.y * mRatio) : std::max(room.x, room.y * mRatio);
  transform().SetAnchors({0, 0}, {1, 1});
  transform().SetAnchoredPosition({0, 0});
  // With the anchors on the parent's corners, `sizeDelta` is the difference from the parent, here
  // (0, -100) for the fitted case.
  transform().SetSizeDelta(Vector2(width, width / mRatio) - room);
}

}  // namespace jorvel
