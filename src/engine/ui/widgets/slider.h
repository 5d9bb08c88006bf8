// A value within a range, shown by a fill and a handle and set by dragging. Not interactable, it is a gauge.
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/ui/widgets/selectable.h"
#include "engine/ui/widgets/track.h"

namespace jorvel {

class Slider : public Selectable, public IDragHandler {
 public:
  Listeners<float> onValueChanged;

  float value() const { return mValue; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const { return InverseLerp(mMinValue, mMaxValue, mValue); }
  void SetNormalizedValue(float share) { SetValue(Lerp(mMinValue, mMaxValue, share)); }

  float minValue() const { return mMinValue; }
  void SetMinValue(float min);
  float maxValue() const { return mMaxValue; }
  void SetMaxValue(float max);

  Ref<Transform> fillRect() const { return mFill; }
  Ref<Transform> handleRect() const { return mHandle; }

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  bool UsesDragThreshold() const override { return false; }

  static void Describe(ComponentFields<Slider>& f);

 protected:
  void OnEnable() override;

 private:
  std::optional<float> PointerShare(const PointerEventData& event);
  void ShowValue();

  Ref<Transform> mFill;
  Ref<Transform> mHandle;
  TrackDirection mDirection = TrackDirection::LeftToRight;
  float mMinValue = 0;
  float mMaxValue = 1;
  bool mWholeNumbers = false;
  float mValue = 0;
  // How far from the handle's middle it was taken hold of, as a share of the track.
  float mGrip = 0;
};

}  // namespace jorvel
