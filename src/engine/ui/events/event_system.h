// Turns the touches of `Input` into pointer events, in Phase::Events.
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/events/pointer_event.h"
#include "engine/ui/events/raycaster.h"

namespace jorvel {

struct Touch;

class EventSystem : public System {
 public:
  // Pixels that a finger moves before it drags.
  static constexpr float kDragThreshold = 10;

  static EventSystem& Get() { return Engine::Get<EventSystem>(); }

  void AddRaycaster(Raycaster* raycaster);
  void RemoveRaycaster(Raycaster* raycaster);

  // The frontmost thing that a finger would hit there.
  std::optional<PointerHit> Raycast(Vector2 screenPoint) const;
  // The object whose handlers a tap there would click; null when there is none.
  SceneObject* ClickTargetAt(Vector2 screenPoint) const;

  // The control that was pressed last, and the one that an input field's typing goes to.
  Ref<SceneObject> selected() const { return mSelected; }
  void SetSelected(Ref<SceneObject> object);

  // The present state of a finger that is down; null otherwise. Not to be kept.
  const PointerEventData* FindPointer(int pointerId) const;
  bool IsDragging(int pointerId) const;

  // The nearest object from `start` upwards that handles the event.
  static SceneObject* FindHandler(SceneObject* start, PointerEventType type);
  // Gives the event to the handlers of that one object, if it has any.
  static void Send(SceneObject* target, PointerEventType type, const PointerEventData& event);

  void Run(Phase phase) override;

 private:
  struct Pointer {
    PointerEventData event;
    // The hit object and its ancestors.
    std::vector<Ref<SceneObject>> entered;
  };

  void Process(const Touch& touch);
  void Press(PointerEventData& event);
  void Drag(PointerEventData& event);
  void Release(PointerEventData& event, bool mayClick);
  void MoveOnto(Pointer& pointer, SceneObject* object);
  void Scroll(Vector2 position, Vector2 notches);

  std::vector<Raycaster*> mRaycasters;
  std::vector<Pointer> mPointers;
  Ref<SceneObject> mSelected;
};

}  // namespace jorvel
