// An object's pointer events as streams, for code that is not a handler itself:
//   EventTrigger::Of(*mStamp).On(PointerEventType::Drag).Subscribe(this, [this](const PointerEventData& event) { ...
//   });
// It handles only the events whose stream was asked for, so listening for clicks takes no drag from a list.
#pragma once

#include <map>

#include "engine/async/observable.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/pointer_event.h"

namespace jorvel {

class EventTrigger : public Component, public IPointerEventSink {
 public:
  // The object's trigger, added if it has none.
  static EventTrigger& Of(SceneObject& object);

  // The streams complete when the trigger is destroyed.
  Observable<PointerEventData> On(PointerEventType type);
  // Fires on a press, again after `holdDelay` unscaled seconds, and then every `holdInterval` until the finger lifts.
  // Silent while a control on the same object is disabled or not interactable.
  Observable<PointerEventData> OnHold();

  bool Handles(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& event) override;

  static void Describe(ComponentFields<EventTrigger>& f);

 protected:
  void Update() override;
  void OnDisable() override { mHeld.reset(); }
  void OnDestroy() override;

 private:
  void FireHold(float secondsToNext);

  std::map<PointerEventType, Subject<PointerEventData>> mStreams;
  Subject<PointerEventData> mHoldStream;
  bool mReportsHold = false;
  float mHoldDelay = 0.5f;
  float mHoldInterval = 0.1f;
  std::optional<PointerEventData> mHeld;
  double mNextHoldTime = 0;
};

}  // namespace jorvel
