/*
 * Works out how transparent and how responsive an object is from the groups on it and above it.
 * `EffectOn` gathers this from the top of the hierarchy downwards, while changes to a group tell
 * `CanvasSystem` or the controls below to catch up.
 */
#include "engine/ui/canvas_group.h"

#include "engine/prefab/fields.h"
#include "engine/ui/canvas_system.h"
#include "engine/ui/components_of.h"
#include "engine/ui/widgets/selectable.h"

namespace jorvel {

REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(ComponentFields<CanvasGroup>& f) {
  f("alpha", &CanvasGroup::mAlpha);
  f("interactable", &CanvasGroup::mInteractable);
  f("blocksRaycasts", &CanvasGroup::mBlocksRaycasts);
  f("ignoreParentGroups", &CanvasGroup::mIgnoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectOn(Transform& transform) {
  const Effect outer = transform.parent() ? EffectOn(*transform.parent()) : Effect{};
  // An object without an enabled group passes on the outer effect unchanged.
  const CanvasGroup* group = FindEnabled<CanvasGroup>(transform.sceneObject());
  return group ? group->Combine(outer) : outer;
}

void CanvasGroup::OnEnable() { CanvasSystem::ForgetPlacesIfAny(); }

void CanvasGroup::OnDisable() { CanvasSystem::ForgetPlacesIfAny(); }

CanvasGroup::Effect CanvasGroup::Combine(const Effect& outer) const {
  // Cuts off everything gathered above. Otherwise one group that is not interactable switches off
  // all below it.
  if (mIgnoreParentGroups) return {mAlpha, mInteractable, mBlocksRaycasts};
  return {outer.alpha * mAlpha, outer.interactable && mInteractable, outer.blocksRaycasts && mBlocksRaycasts};
}

void CanvasGroup::SetInteractable(bool interactable) {
  // The new value is stored before the controls refresh, and setting the same value again skips
  // the walk through the children.
  if (std::exchange(mInteractable, interactable) != interactable) RefreshControls();
}

void CanvasGroup::RefreshControls() {
  for (const auto& control : sceneObject().GetComponentsInChildren<Selectable>()) control->RefreshState();
}

}  // namespace jorvel
