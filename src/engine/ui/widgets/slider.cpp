/*
 * Maps a value between a minimum and a maximum to a share of the track and back. Values from code,
 * a press or a drag pass through SetValueWithoutNotify, which rounds, clamps and shows them;
 * SetValue adds the event if the stored value changed. The pointer works in shares, less the grip
 * taken at the press.
 */
#include "engine/ui/widgets/slider.h"

#include <cmath>

#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/components_of.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_utility.h"

namespace jorvel {

REGISTER_COMPONENT(Slider);

void Slider::Describe(ComponentFields<Slider>& f) {
  f.Base<Selectable>();
  f("fill", &Slider::mFill).Optional();
  f("handle", &Slider::mHandle).Optional();
  f("direction", &Slider::mDirection);
  f("min", &Slider::mMinValue);
  f("max", &Slider::mMaxValue);
  f("wholeNumbers", &Slider::mWholeNumbers);
  f("value", &Slider::mValue);
  f("onValueChanged", &Slider::onValueChanged);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Setting the loaded value again rounds it and brings it within the range, without telling
  // listeners.
  SetValueWithoutNotify(mValue);
}

void Slider::SetValue(float value) {
  const float before = mValue;
  SetValueWithoutNotify(value);
  // Compares what was stored, so on a whole-number slider at 2, setting 2.4 emits nothing.
  if (mValue != before) onValueChanged.Emit(mValue);
}

void Slider::SetValueWithoutNotify(float value) {
  // Clamped after rounding, so the range wins over whole numbers: with a maximum of 2.5, 2.6
  // rounds to 3 and ends at 2.5. The minimum is applied last and wins if the two cross.
  mValue = std::max(mMinValue, std::min(mWholeNumbers ? std::round(value) : value, mMaxValue));
  ShowValue();
}

void Slider::SetMinValue(float min) {
  mMinValue = min;
  // Clamps the value to the new range, and moves the handle even if the value stays, since its
  // share has changed.
  SetValue(mValue);
}

void Slider::SetMaxValue(float max) {
  mMaxValue = max;
  SetValue(mValue);
}

void Slider::ShowValue() {
  const float share = normalizedValue();
  if (mHandle) AnchorOnTrack(*mHandle, mDirection, share, share);
  if (!mFill) return;
  Image* image = FindEnabled<Image>(mFill->sceneObject());
  const bool imageFills = image && image->type() == Image::Type::Filled;
  if (imageFills) image->SetFillAmount(share);
  // A filled image covers the whole track and shows the share by its fill amount; cutting its
  // rectangle as well would apply the share twice.
  AnchorOnTrack(*mFill, mDirection, 0, imageFills ? 1 : share);
}

std::optional<float> Slider::PointerShare(const PointerEventData& event) {
  const Ref<Transform> part = mHandle ? mHandle : mFill;
  return part && AcceptsInput() ? PointerOnTrack(*part, mDirection, event) : std::nullopt;
}

void Slider::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  const std::optional<float> share = PointerShare(event);
  if (!share) return;
  const bool onHandle = mHandle && RectUtility::ContainsScreenPoint(*mHandle, event.position, event.pressCamera.get());
  // Gripped at 0.53 with the value at 0.5, the handle keeps a grip of 0.03, so a drag to 0.73
  // gives 0.7. A press elsewhere jumps to the finger and drags from there.
  mGrip = onHandle ? *share - normalizedValue() : 0;
  if (!onHandle) SetNormalizedValue(*share);
}

void Slider::OnDrag(const PointerEventData& event) {
  if (const std::optional<float> share = PointerShare(event)) SetNormalizedValue(*share - mGrip);
}

}  // namespace jorvel
