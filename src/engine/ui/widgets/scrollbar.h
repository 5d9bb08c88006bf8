// A handle of some length on a track. Upright, its value is 1 at the top.
#pragma once

#include "engine/prefab/listeners.h"
#include "engine/ui/widgets/selectable.h"
#include "engine/ui/widgets/track.h"

namespace jorvel {

class Scrollbar : public Selectable, public IDragHandler {
 public:
  Listeners<float> onValueChanged;

  // From 0 to 1, or a little beyond while a scroll view is stretched past its end.
  float value() const { return mValue; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The handle's share of the track.
  float size() const { return mSize; }
  void SetSize(float size);

  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  bool UsesDragThreshold() const override { return false; }

  static void Describe(ComponentFields<Scrollbar>& f);

 protected:
  void OnEnable() override;

 private:
  friend class ScrollRect;

  float HandleStart() const { return Clamp01(mValue) * (1 - mSize); }
  std::optional<float> PointerShare(const PointerEventData& event);
  void ShowValue();

  Ref<Transform> mHandle;
  TrackDirection mDirection = TrackDirection::BottomToTop;
  float mValue = 1;
  float mSize = 0.2f;
  // Where the handle was taken hold of, as a share of the track from the handle's start.
  float mGrip = 0;
  // Told of every `SetValue`, apart from the listeners, which game code may clear.
  Ref<class ScrollRect> mScrollRect;
};

}  // namespace jorvel
