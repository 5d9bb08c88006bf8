/*
 * Turns the frame's touches and wheel movement into events for the components of scene objects.
 * Each finger keeps a record from its Began touch until it lifts: what it pressed, may click or
 * drag, and lies over. Process casts the touch through the raycasters, updates that record, then
 * presses, drags or releases. Offer has two uses: FindHandlerOfAny passes no event, to ask which
 * object up the parent chain would take a type, and Send passes one to deliver it.
 */
#include "engine/ui/events/event_system.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/components_of.h"

namespace jorvel {
namespace {

using Type = PointerEventType;

// Each of these says whether the component handles the event, and delivers it when one is given.
template <class Handler>
bool Offer(Component& component, void (Handler::*method)(const PointerEventData&), const PointerEventData* event) {
  auto* handler = dynamic_cast<Handler*>(&component);
  if (handler && event) (handler->*method)(*event);
  return handler != nullptr;
}

// The select methods take no event, so here `event` only tells delivering from asking; SetSelected
// sends an empty one for that reason.
bool Offer(Component& component, void (ISelectHandler::*method)(), const PointerEventData* event) {
  auto* handler = dynamic_cast<ISelectHandler*>(&component);
  if (handler && event) (handler->*method)();
  return handler != nullptr;
}

bool Offer(Component& component, Type type, const PointerEventData* event) {
  // A sink that handles the type takes it in place of the handler interfaces, so a component that
  // is both hears it once. A sink that declines may still match below.
  if (auto* sink = dynamic_cast<IPointerEventSink*>(&component); sink && sink->Handles(type)) {
    if (event) sink->OnPointerEvent(type, *event);
    return true;
  }
  switch (type) {
    case Type::Enter: return Offer(component, &IPointerEnterHandler::OnPointerEnter, event);
    case Type::Exit: return Offer(component, &IPointerExitHandler::OnPointerExit, event);
    case Type::Down: return Offer(component, &IPointerDownHandler::OnPointerDown, event);
    case Type::Up: return Offer(component, &IPointerUpHandler::OnPointerUp, event);
    case Type::Click: return Offer(component, &IPointerClickHandler::OnPointerClick, event);
    case Type::PotentialDrag: return Offer(component, &IPotentialDragHandler::OnPotentialDrag, event);
    case Type::BeginDrag: return Offer(component, &IBeginDragHandler::OnBeginDrag, event);
    case Type::Drag: return Offer(component, &IDragHandler::OnDrag, event);
    case Type::EndDrag: return Offer(component, &IEndDragHandler::OnEndDrag, event);
    case Type::Scroll: return Offer(component, &IScrollHandler::OnScroll, event);
    case Type::Select: return Offer(component, &ISelectHandler::OnSelect, event);
    case Type::Deselect: return Offer(component, &ISelectHandler::OnDeselect, event);
  }
  return false;
}

SceneObject* ParentOf(SceneObject& object) {
  Transform* parent = object.transform().parent().get();
  return parent ? &parent->sceneObject() : nullptr;
}

// The nearest object wins, `start` included, as soon as one enabled component handles one of the
// types. Inactive objects are passed over, and a null `start` gives null.
SceneObject* FindHandlerOfAny(SceneObject* start, std::initializer_list<Type> types) {
  for (SceneObject* object = start; object; object = ParentOf(*object)) {
    if (!object->activeInHierarchy()) continue;
    bool handles = false;
    ForEachEnabled<Component>(*object, [&](Component& component) {
      for (Type type : types) handles = handles || Offer(component, type, nullptr);
    });
    if (handles) return object;
  }
  return nullptr;
}

bool HasMovedEnoughToDrag(const PointerEventData& event) {
  const auto* handler = FindEnabled<IDragHandler>(*event.dragObject);
  // An object that drags without an IDragHandler, through a sink for instance, keeps the
  // threshold.
  if (handler && !handler->UsesDragThreshold()) return true;
  // Measured from the press and not from the last touch, so slow movement adds up to a drag.
  return glm::distance(event.position, event.pressPosition) >= EventSystem::kDragThreshold;
}

}  // namespace

// A hit without a camera lies in front of one with a camera; after that the lower depth, the lower
// sorting order and the greater distance are behind, in that order. Equal hits are not behind each
// other.
bool PointerHit::IsBehind(const PointerHit& other) const {
  if (!camera != !other.camera) return !other.camera;
  if (camera && camera->depth() != other.camera->depth()) return camera->depth() < other.camera->depth();
  if (sortingOrder != other.sortingOrder) return sortingOrder < other.sortingOrder;
  return distance > other.distance;
}

void EventSystem::AddRaycaster(Raycaster* raycaster) { mRaycasters.push_back(raycaster); }

void EventSystem::RemoveRaycaster(Raycaster* raycaster) { std::erase(mRaycasters, raycaster); }

std::optional<PointerHit> EventSystem::Raycast(Vector2 screenPoint) const {
  std::optional<PointerHit> front;
  for (Raycaster* raycaster : mRaycasters) {
    const std::optional<PointerHit> hit = raycaster->Raycast(screenPoint);
    // On a tie the later raycaster wins, as neither hit is behind the other.
    if (hit && !(front && hit->IsBehind(*front))) front = hit;
  }
  return front;
}

SceneObject* EventSystem::ClickTargetAt(Vector2 screenPoint) const {
  const std::optional<PointerHit> hit = Raycast(screenPoint);
  return hit ? FindHandler(hit->object.get(), Type::Click) : nullptr;
}

void EventSystem::SetSelected(Ref<SceneObject> object) {
  if (object.get() == mSelected.get()) return;
  // Stored before Deselect goes out, so a handler that asks or selects something else meets the
  // new state.
  const Ref<SceneObject> previous = std::exchange(mSelected, object);
  Send(previous.get(), Type::Deselect, {});
  // If a Deselect handler selected another object meanwhile, that call has sent its own Select,
  // and this one is dropped.
  if (mSelected.get() == object.get()) Send(object.get(), Type::Select, {});
}

// Null unless the finger is being tracked; the record it points to is erased at the end of the
// touch.
const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  for (const Pointer& pointer : mPointers) {
    if (pointer.event.pointerId == pointerId) return &pointer.event;
  }
  return nullptr;
}

bool EventSystem::IsDragging(int pointerId) const {
  const PointerEventData* event = FindPointer(pointerId);
  return event && event->dragging;
}

SceneObject* EventSystem::FindHandler(SceneObject* start, Type type) { return FindHandlerOfAny(start, {type}); }

// Reaches every enabled component of the target that handles the type, but not its parents:
// callers find the target first. A null or inactive target is skipped.
void EventSystem::Send(SceneObject* target, Type type, const PointerEventData& event) {
  if (!target || !target->activeInHierarchy()) return;
  ForEachEnabled<Component>(
      *target, [&](Component& component) { Guarded(&component, [&] { Offer(component, type, &event); }); });
}

void EventSystem::Run(Phase phase) {
  if (phase != Phase::Events) return;
  const Input& input = Input::Get();
  for (const Touch& touch : input.touches()) Process(touch);
  if (input.wheelDelta() != Vector2(0)) Scroll(input.wheelPosition(), input.wheelDelta());
}

void EventSystem::Process(const Touch& touch) {
  if (touch.phase == TouchPhase::Began) mPointers.push_back({.event = {.pointerId = touch.fingerId}});
  const auto pointer = std::ranges::find(mPointers, touch.fingerId, [](const Pointer& p) { return p.event.pointerId; });
  // A finger whose Began was not seen has no record and is ignored until it touches anew.
  if (pointer == mPointers.end()) return;

  PointerEventData& event = pointer->event;
  // A touch over nothing goes on with an empty hit, so a drag continues off its object.
  const PointerHit hit = Raycast(touch.position).value_or(PointerHit{});
  event.position = touch.position;
  event.delta = touch.deltaPosition;
  event.hitObject = hit.object;
  // Done for every touch, even a resting one, since the scene may move under the finger. The event
  // is filled in first because Enter and Exit carry it.
  MoveOnto(*pointer, hit.object.get());

  if (touch.phase == TouchPhase::Began) {
    event.pressCamera = hit.camera;
    Press(event);
  } else if (touch.phase == TouchPhase::Moved) {
    Drag(event);
  } else if (!touch.isDown()) {
    Release(event, touch.phase == TouchPhase::Ended);
    // After Release, so Up, Click and EndDrag arrive before the last Exit.
    MoveOnto(*pointer, nullptr);
    mPointers.erase(pointer);
  }
}

void EventSystem::Press(PointerEventData& event) {
  SceneObject* hit = event.hitObject.get();
  event.pressPosition = event.position;
  event.pressTime = static_cast<float>(Time::unscaledTime());
  event.pressHitObject = hit;
  // Found apart from the click target, which may lie higher: on a label that handles Down inside a
  // button that handles Click, the label is pressed and the button clicked.
  event.pressObject = FindHandlerOfAny(hit, {Type::Down, Type::Up, Type::Click});
  event.clickObject = FindHandler(hit, Type::Click);
  event.dragObject = FindHandlerOfAny(hit, {Type::BeginDrag, Type::Drag, Type::EndDrag});

  // A press outside the selected object clears the selection. This comes before Down, so that a
  // selection made by a Down handler stays.
  if (FindHandler(hit, Type::Select) != mSelected.get()) SetSelected(nullptr);
  Send(event.pressObject.get(), Type::Down, event);
  Send(event.dragObject.get(), Type::PotentialDrag, event);
}

void EventSystem::Drag(PointerEventData& event) {
  if (!event.dragObject) return;
  if (!event.dragging) {
    if (!HasMovedEnoughToDrag(event)) return;
    event.dragging = true;
    Send(event.dragObject.get(), Type::BeginDrag, event);
    if (event.pressObject.get() != event.dragObject.get()) {
      // A list that starts to scroll takes the finger away from the button in it.
      Send(event.pressObject.get(), Type::Up, event);
      // Cleared so that Release sends neither a second Up nor a Click. An object that is both
      // pressed and dragged keeps its press.
      event.pressObject = nullptr;
      event.clickObject = nullptr;
    }
  }
  Send(event.dragObject.get(), Type::Drag, event);
}

void EventSystem::Release(PointerEventData& event, bool mayClick) {
  Send(event.pressObject.get(), Type::Up, event);
  // Compares handlers, not hit objects: a finger may slide from a button's icon to its label and
  // still click. If both are null, Send does nothing.
  if (mayClick && FindHandler(event.hitObject.get(), Type::Click) == event.clickObject.get()) {
    Send(event.clickObject.get(), Type::Click, event);
  }
  if (event.dragging) Send(event.dragObject.get(), Type::EndDrag, event);
}

// `entered` holds the object under the finger, then its parents up to the root. Moving from a
// button to a label in the same panel sends Exit to the button and Enter to the label, while the
// panel hears nothing. A null object sends Exit to all.
void EventSystem::MoveOnto(Pointer& pointer, SceneObject* object) {
  std::vector<Ref<SceneObject>>& entered = pointer.entered;
  if (object && !entered.empty() && entered.front().get() == object) return;

  std::vector<Ref<SceneObject>> under;
  for (SceneObject* at = object; at; at = ParentOf(*at)) under.emplace_back(at);
  const auto sendToRest = [&](const auto& objects, const auto& except, Type type) {
    for (const Ref<SceneObject>& each : objects) {
      if (std::ranges::find(except, each) == except.end()) Send(each.get(), type, pointer.event);
    }
  };
  sendToRest(entered, under, Type::Exit);
  sendToRest(under, entered, Type::Enter);
  entered = std::move(under);
}

void EventSystem::Scroll(Vector2 position, Vector2 notches) {
  const std::optional<PointerHit> hit = Raycast(position);
  if (!hit) return;
  // The wheel has no pointer record, so its event is made for this one call.
  Send(FindHandler(hit->object.get(), Type::Scroll), Type::Scroll,
       {.position = position, .scrollDelta = notches, .pressCamera = hit->camera, .hitObject = hit->object});
}

}  // namespace jorvel
