// The one-line setters that screens use on canvas groups, animators, graphics and texts.
// Each needs its component, unless it says otherwise.
#pragma once

#include <string_view>

#include "engine/text/format.h"
#include "game/core/scene/scene_node.h"

namespace jorvel {
class Animator;
class CanvasGroup;
class Graphic;
class SpriteRenderer;
class Text;
}  // namespace jorvel

namespace jorvel::inline Extensions {

// A hidden group also lets fingers through.
void Show(Ref<CanvasGroup> group, float alpha = 1);
void Hide(Ref<CanvasGroup> group);

// A paused animator is also disabled.
void Pause(Ref<Animator> animator);
void Resume(Ref<Animator> animator, float speed = 1);

// Clamped to 0 to 1. Nothing happens when the component is missing.
void SetAlpha(Ref<Graphic> graphic, float value01);
void SetAlpha(Ref<SpriteRenderer> renderer, float value01);

// Takes a `FastString` too.
void SetText(Ref<Text> text, std::string_view value);
void SetText(Ref<Text> text, std::string_view format, const auto& first, const auto&... more) {
  SetText(text, Format(format, first, more...));
}

// Makes the object's renderers and graphics let go of their materials. Nothing happens when it is missing.
void DettachMaterial(SceneNode self);
void DettachMaterialInChildren(SceneNode self, bool includeInactive = true);

}  // namespace jorvel::inline Extensions
