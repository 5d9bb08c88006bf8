// Everyday operations on scene objects. Each takes an object or any of its components (see `SceneNode`).
// Those named "Safe" do nothing when it is missing; the others need it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/core/define/jorvel_enums.h"
#include "game/core/scene/scene_node.h"

namespace jorvel::inline Extensions {

// With `checkHierarchy`, only an object that is active in the hierarchy is changed.
void SafeSetActive(SceneNode self, bool value, bool checkHierarchy = false);
void SafeSwitchActive(SceneNode self);

// Puts the child at its parent's origin, unturned and unscaled, and on its parent's layer.
void SafeSetParent(SceneNode child, SceneNode parent);

// A negative index is the last place, so `Prev` takes the first child round to the end.
using SiblingPlace = std::variant<Define::Jorvel::Sibling, int>;
void SafeSetSibling(SceneNode child, SiblingPlace place);
// First moves the child under `parent`. When that is a missing transform, the child is still ordered where it is.
void SafeSetSibling(SceneNode child, SceneNode parent, SiblingPlace place);

// "Root/Window/Title"; empty when missing.
std::string GetHierarchyName(SceneNode self);
// The hierarchy name with every occurrence of `root` taken out: a name below an object whose own name, plus "/", is
// given as `root`.
std::string GetRelativeHierarchyName(SceneNode self, std::string_view root);

void SetLayerRecursively(SceneNode self, int layer);
// Throws ValueError on an unknown name.
void SetLayerRecursively(SceneNode self, std::string_view layerName);

inline void SetEnabled(Ref<Component> self, bool enabled) { self->SetEnabled(enabled); }

// Rects. The anchors span the parent along X or Y; a pivot is changed without adjusting the position.
void SetStretch(SceneNode self, Define::Jorvel::Axis axis);
void SetPivot(SceneNode self, Define::Jorvel::PivotCross side);
void SetPivot(SceneNode self, Define::Jorvel::PivotSlant corner);

// Finding components.

template <class T>
Ref<T> GetOrAddComponent(SceneNode self) {
  const Ref<T> existing = self->GetComponent<T>();
  return existing ? existing : self->AddComponent<T>();
}

// These three are false for a missing object.
template <class T>
bool HasComponent(SceneNode self) {
  return self && self->GetComponent<T>();
}
template <class T>
bool HasComponentInChildren(SceneNode self) {
  return self && self->GetComponentInChildren<T>();
}
template <class T>
bool HasComponentInParent(SceneNode self) {
  return self && self->GetComponentInParent<T>();
}

template <class T>
bool TryGetComponentInChildren(SceneNode self, Ref<T>& found, bool includeInactive = false) {
  return static_cast<bool>(found = self->GetComponentInChildren<T>(includeInactive));
}
template <class T>
bool TryGetComponentInParent(SceneNode self, Ref<T>& found) {
  return static_cast<bool>(found = self->GetComponentInParent<T>());
}

// These three are true even when they find none.
template <class T>
bool TryGetComponents(SceneNode self, std::vector<Ref<T>>& found) {
  found = self->GetComponents<T>();
  return true;
}
template <class T>
bool TryGetComponentsInChildren(SceneNode self, std::vector<Ref<T>>& found, bool includeInactive = false) {
  found = self->GetComponentsInChildren<T>(includeInactive);
  return true;
}
template <class T>
bool TryGetComponentsInParent(SceneNode self, std::vector<Ref<T>>& found, bool includeInactive = false) {
  found = self->GetComponentsInParent<T>(includeInactive);
  return true;
}

}  // namespace jorvel::inline Extensions
