/*
 * Turns presses and drags on the track into a value and lays out the handle to match. A press
 * stores where the handle was gripped, and drags subtract that grip, so the handle keeps its place
 * under the finger. Both go through SetValue, which tells the scroll view first and the listeners
 * only of a change.
 */
#include "engine/ui/widgets/scrollbar.h"

#include "engine/prefab/fields.h"
#include "engine/ui/widgets/scroll_rect.h"

namespace jorvel {

REGISTER_COMPONENT(Scrollbar);

void Scrollbar::Describe(ComponentFields<Scrollbar>& f) {
  f.Base<Selectable>();
  f("handle", &Scrollbar::mHandle).Optional();
  f("direction", &Scrollbar::mDirection);
  f("value", &Scrollbar::mValue);
  f("size", &Scrollbar::mSize);
  f("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  ShowValue();
}

void Scrollbar::SetValue(float value) {
  const bool changed = value != mValue;
  SetValueWithoutNotify(value);
  if (mScrollRect) mScrollRect->FollowScrollbar(*this);
  if (changed) onValueChanged.Emit(value);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  if (std::exchange(mValue, value) != value) ShowValue();
}

void Scrollbar::SetSize(float size) {
  if (std::exchange(mSize, Clamp01(size)) != Clamp01(size)) ShowValue();
}

void Scrollbar::ShowValue() {
  // A value stretched beyond 0 to 1 is stored as it is, but HandleStart clamps it, so the handle
  // stays on the track.
  if (mHandle) AnchorOnTrack(*mHandle, mDirection, HandleStart(), HandleStart() + mSize);
}

std::optional<float> Scrollbar::PointerShare(const PointerEventData& event) {
  // A handle as long as the track has nowhere to go, and OnDrag would divide by zero.
  return mHandle && AcceptsInput() && mSize < 1 ? PointerOnTrack(*mHandle, mDirection, event) : std::nullopt;
}

void Scrollbar::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  const std::optional<float> share = PointerShare(event);
  if (!share) return;
  mGrip = *share - HandleStart();
  // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6. A press at 0.55 only grips it; one at
  // 0.7 centres it there, with value (0.7 - 0.1) / 0.8 = 0.75.
  if (mGrip >= 0 && mGrip <= mSize) return;
  mGrip = mSize / 2;
  OnDrag(event);
}

void Scrollbar::OnDrag(const PointerEventData& event) {
  if (const std::optional<float> share = PointerShare(event)) SetValue(Clamp01((*share - mGrip) / (1 - mSize)));
}

}  // namespace jorvel
