/*
 * Sets a few related properties together on view components, and lets go of materials on one
 * object or over its children through the shared utility.
 */
#include "game/core/scene/view_extensions.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/util/util.h"

namespace jorvel::inline Extensions {

void Show(Ref<CanvasGroup> group, float alpha) {
  group->SetAlpha(alpha);
  group->SetBlocksRaycasts(true);
}

// The object itself stays active; only its alpha and its raycast blocking change.
void Hide(Ref<CanvasGroup> group) {
  group->SetAlpha(0);
  group->SetBlocksRaycasts(false);
}

void Pause(Ref<Animator> animator) {
  animator->SetSpeed(0);
  animator->SetEnabled(false);
}

// The speed from before the pause is not remembered: an animator that ran at 2 comes back at 1
// unless 2 is passed.
void Resume(Ref<Animator> animator, float speed) {
  animator->SetSpeed(speed);
  animator->SetEnabled(true);
}

void SetAlpha(Ref<Graphic> graphic, float value01) {
  // A value of 1.5 is set as 1, and -0.2 as 0.
  if (graphic) graphic->SetAlpha(Clamp01(value01));
}

void SetAlpha(Ref<SpriteRenderer> renderer, float value01) {
  if (renderer) renderer->SetAlpha(Clamp01(value01));
}

void SetText(Ref<Text> text, std::string_view value) { text->SetText(std::string(value)); }

void DettachMaterial(SceneNode self) {
  if (!self) return;
  Util::DettachMaterial(self->GetComponents<Renderer>());
  Util::DettachMaterial(self->GetComponents<Graphic>());
}

void DettachMaterialInChildren(SceneNode self, bool includeInactive) {
  if (!self) return;
  // Each object found goes through the single-object form, which covers both its renderers and its
  // graphics.
  for (const Ref<SceneObject>& object : Util::GetAllChildren(self, includeInactive)) DettachMaterial(object);
}

}  // namespace jorvel::inline Extensions
