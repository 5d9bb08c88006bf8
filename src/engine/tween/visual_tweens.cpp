// The colour, fade and fill shortcuts of the things that are drawn.
#include "engine/render/sprite_renderer.h"
#include "engine/tween/value_tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace jorvel {

// The component is its own target, so the tween ends with it. The start colour is read when the
// tween begins, not in this call.
Tween Graphic::TweenColor(Color to, float duration) {
  return TweenProperty(*this, &Graphic::color, &Graphic::SetColor, to, duration);
}

// Goes through the alpha accessors as a single number, not through the whole colour.
Tween Graphic::TweenFade(float alpha, float duration) {
  return TweenProperty(*this, &Graphic::alpha, &Graphic::SetAlpha, alpha, duration);
}

Tween SpriteRenderer::TweenColor(Color to, float duration) {
  return TweenProperty(*this, &SpriteRenderer::color, &SpriteRenderer::SetColor, to, duration);
}

Tween SpriteRenderer::TweenFade(float alpha, float duration) {
  return TweenProperty(*this, &SpriteRenderer::alpha, &SpriteRenderer::SetAlpha, alpha, duration);
}

// Alphas of nested groups multiply: fading to 0.5 inside a group at 0.5 shows 0.25, unless this
// group ignores its parents.
Tween CanvasGroup::TweenFade(float alpha, float duration) {
  return TweenProperty(*this, &CanvasGroup::alpha, &CanvasGroup::SetAlpha, alpha, duration);
}

Tween Image::TweenFillAmount(float to, float duration) {
  return TweenProperty(*this, &Image::fillAmount, &Image::SetFillAmount, to, duration);
}

}  // namespace jorvel
