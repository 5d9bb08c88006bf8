/*
 * Passes an object's pointer events on to streams that come into being when they are asked for. A
 * press also starts a hold when `OnHold` was called: the event is kept in `mHeld`, and `Update`
 * repeats it until `Up` or disabling clears it.
 */
#include "engine/ui/events/event_trigger.h"

#include "engine/prefab/fields.h"
#include "engine/scene/updates.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel {

REGISTER_COMPONENT(EventTrigger);

void EventTrigger::Describe(ComponentFields<EventTrigger>& f) {
  f("holdDelay", &EventTrigger::mHoldDelay);
  f("holdInterval", &EventTrigger::mHoldInterval);
}

EventTrigger& EventTrigger::Of(SceneObject& object) {
  const Ref<EventTrigger> trigger = object.GetComponent<EventTrigger>();
  return trigger ? *trigger : *object.AddComponent<EventTrigger>();
}

// Asking creates the entry, and from then on `Handles` claims the type, even with no subscriber.
Observable<PointerEventData> EventTrigger::On(PointerEventType type) { return mStreams[type]; }

Observable<PointerEventData> EventTrigger::OnHold() {
  mReportsHold = true;
  return mHoldStream;
}

bool EventTrigger::Handles(PointerEventType type) const {
  return mStreams.contains(type) || (mReportsHold && (type == PointerEventType::Down || type == PointerEventType::Up));
}

void EventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& event) {
  if (type == PointerEventType::Up) mHeld.reset();
  if (type == PointerEventType::Down && mReportsHold) {
    mHeld = event;
    // With the default fields, a press at 10.0 fires at 10.0, about 10.5 and then about 10.6.
    FireHold(mHoldDelay);
    WakeUpdates(*this);
  }
  // `find` adds no entry, so an event that nobody asked for stays unclaimed.
  if (const auto stream = mStreams.find(type); stream != mStreams.end()) stream->second.OnNext(event);
}

// Only a press that is held has anything to repeat; the next press wakes it.
void EventTrigger::Update() {
  if (!mHeld) return RestUpdates(*this);
  if (Time::unscaledTime() >= mNextHoldTime) FireHold(mHoldInterval);
}

void EventTrigger::FireHold(float secondsToNext) {
  // The time moves on even when the control silences this turn, so the hold resumes once the
  // control is usable again.
  mNextHoldTime = Time::unscaledTime() + secondsToNext;
  const auto control = sceneObject().GetComponent<Selectable>();
  if (control && !(control->enabled() && control->IsInteractable())) return;
  // Subscribers get a copy because one of them may disable this object, which empties `mHeld`.
  mHoldStream.OnNext(PointerEventData(*mHeld));
}

void EventTrigger::OnDestroy() {
  for (auto& [type, stream] : mStreams) stream.OnCompleted();
  mHoldStream.OnCompleted();
}

}  // namespace jorvel
