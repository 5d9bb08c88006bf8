/*
 * Carries out the scene operations on the engine's objects and transforms. To order a child,
 * IndexOf turns a named place or a plain number into an index, which SafeSetSibling fits to the
 * parent's child count. The form that takes a parent moves the child first, since an index only
 * has meaning among the new siblings.
 */
#include "game/core/scene/scene_extensions.h"

#include <span>

#include "engine/scene/layers.h"
#include "game/core/text/text_extensions.h"

namespace jorvel::inline Extensions {
namespace {

using Define::Jorvel::Axis;
using Define::Jorvel::Sibling;

int IndexOf(SiblingPlace place, int current) {
  if (const int* index = std::get_if<int>(&place)) return *index;
  switch (std::get<Sibling>(place)) {
    case Sibling::First: return 0;
    case Sibling::Last: return -1;
    case Sibling::Next: return current + 1;
    case Sibling::Prev: return current - 1;
  }
  return current;
}

void SetPivotFrom(SceneNode self, std::span<const Vector2> pivots, size_t index) {
  if (index < pivots.size()) self.transform().SetPivot(pivots[index]);
}

}  // namespace

void SafeSetActive(SceneNode self, bool value, bool checkHierarchy) {
  // An object whose own flag is off is not active in the hierarchy either, so with
  // `checkHierarchy` this can only switch off.
  if (!self || self->activeSelf() == value || (checkHierarchy && !self->activeInHierarchy())) return;
  self->SetActive(value);
}

void SafeSwitchActive(SceneNode self) {
  if (self) self->SetActive(!self->activeSelf());
}

void SafeSetParent(SceneNode child, SceneNode parent) {
  if (!child || !parent) return;
  Transform& placed = child.transform();
  placed.SetParent(parent.transform(), !parent.transform().isRect());
  // Reset after the parenting, as local values are relative to the new parent.
  placed.SetLocalPosition({0, 0, 0});
  placed.SetLocalEulerAngles({0, 0, 0});
  placed.SetLocalScale(1);
  child->SetLayer(parent->layer());
}

void SafeSetSibling(SceneNode child, SiblingPlace place) {
  if (!child || !child.transform().parent()) return;
  Transform& placed = child.transform();
  const int last = placed.parent()->childCount() - 1;
  // With four children, `Prev` on the first gives -1 and so place 3, while `Next` on the last
  // gives 4 and is held at 3.
  const int index = IndexOf(place, placed.siblingIndex());
  placed.SetSiblingIndex(index < 0 ? last : std::min(index, last));
}

void SafeSetSibling(SceneNode child, SceneNode parent, SiblingPlace place) {
  // A missing parent gets past this only when given as a transform; SafeSetParent then does
  // nothing and the ordering still runs.
  if (!parent && !parent.givenAsTransform()) return;
  SafeSetParent(child, parent);
  SafeSetSibling(child, place);
}

std::string GetHierarchyName(SceneNode self) { return self ? self->Path() : ""; }

std::string GetRelativeHierarchyName(SceneNode self, std::string_view root) {
  return ReplaceAll(GetHierarchyName(self), root, "");
}

void SetLayerRecursively(SceneNode self, int layer) {
  self->SetLayer(layer);
  for (Transform* child : self.transform().children()) SetLayerRecursively(child, layer);
}

void SetLayerRecursively(SceneNode self, std::string_view layerName) {
  // The name is resolved before the walk starts, so an unknown one throws with no layer changed.
  SetLayerRecursively(self, Layers::FromValue(layerName));
}

void SetStretch(SceneNode self, Axis axis) {
  Transform& rect = self.transform();
  // Y keeps its anchors: (0.5, 0.5) for both becomes (0, 0.5) and (1, 0.5).
  if (axis == Axis::X) rect.SetAnchors({0, rect.anchorMin().y}, {1, rect.anchorMax().y});
  if (axis == Axis::Y) rect.SetAnchors({rect.anchorMin().x, 0}, {rect.anchorMax().x, 1});
}

void SetPivot(SceneNode self, Define::Jorvel::PivotCross side) {
  // Indexed by the enum's number, so the order must follow its enumerators; a number past the end
  // leaves the pivot alone.
  const Vector2 topBottomLeftRight[] = {{0.5f, 1}, {0.5f, 0}, {0, 0.5f}, {1, 0.5f}};
  SetPivotFrom(self, topBottomLeftRight, static_cast<size_t>(side));
}

void SetPivot(SceneNode self, Define::Jorvel::PivotSlant corner) {
  const Vector2 topRowThenBottomRow[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
  SetPivotFrom(self, topRowThenBottomRow, static_cast<size_t>(corner));
}

}  // namespace jorvel::inline Extensions
