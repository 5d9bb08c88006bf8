// What a finger does to objects, and the interfaces through which components hear of it.
// An event goes to the nearest object, from the one that was hit upwards, with an enabled component that handles it,
// and there to every such component.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace jorvel {

class Camera;
class SceneObject;

enum class PointerEventType {
  Enter,
  Exit,
  Down,
  Up,
  Click,
  PotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll,
  Select,
  Deselect
};

// Positions are screen pixels from the lower left. Handlers get the state of that moment, and may keep a copy.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0};
  // Since the last frame.
  Vector2 delta{0};
  Vector2 pressPosition{0};
  // In wheel notches.
  Vector2 scrollDelta{0};
  // Unscaled seconds.
  float pressTime = 0;
  bool dragging = false;
  // The camera through which the pressed (or scrolled) object is seen; none for the screen overlay.
  Ref<Camera> pressCamera;
  // What is under the finger now, and what was when it went down.
  Ref<SceneObject> hitObject;
  Ref<SceneObject> pressHitObject;
  // The objects that took the press, that would take the click, and that take the drag.
  Ref<SceneObject> pressObject;
  Ref<SceneObject> clickObject;
  Ref<SceneObject> dragObject;
};

// A finger that is down came onto, or left, the object or one of its descendants. Lifting it also leaves.
class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEventData& event) = 0;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(const PointerEventData& event) = 0;
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Goes to the object that took the press, when the finger lifts or another object takes it for a drag.
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// The finger lifted over the object on which it went down.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// A finger went down that this object would get if it moved.
class IPotentialDragHandler {
 public:
  virtual void OnPotentialDrag(const PointerEventData& event) = 0;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
};

class IDragHandler {
 public:
  virtual void OnDrag(const PointerEventData& event) = 0;
  // False starts the drag with the first pixel of movement.
  virtual bool UsesDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

class IScrollHandler {
 public:
  virtual void OnScroll(const PointerEventData& event) = 0;
};

// The object became, or stopped being, `EventSystem::selected()`.
class ISelectHandler {
 public:
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;
};

// For a component that decides at run time which events it handles.
class IPointerEventSink {
 public:
  virtual bool Handles(PointerEventType type) const = 0;
  virtual void OnPointerEvent(PointerEventType type, const PointerEventData& event) = 0;
};

// Narrows where the graphics on and below an object can be hit.
class IRaycastFilter {
 public:
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) = 0;
};

}  // namespace jorvel
