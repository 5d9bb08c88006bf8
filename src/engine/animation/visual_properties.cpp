// What clips can drive of the things that are drawn. Several components offer one name, so their order is set here.
#include "engine/animation/animated_property.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace jorvel {
namespace {

template <class Owner>
std::optional<AnimatedProperty> FindSprite(SceneObject& object) {
  Owner* owner = object.FindInterface<Owner>();
  if (!owner) return std::nullopt;
  return AnimatedProperty{
      owner, {}, [owner] { return owner->sprite(); }, [owner](const auto& sprite) { owner->SetSprite(sprite); }};
}

[[maybe_unused]] const bool kSpritesAreAnimated = RegisterAnimatedProperty(kSpriteProperty, FindSprite<Image>) &&
                                                  RegisterAnimatedProperty(kSpriteProperty, FindSprite<SpriteRenderer>);

}  // namespace

REGISTER_ANIMATED_PROPERTY(CanvasGroup, alpha, SetAlpha);
REGISTER_ANIMATED_PROPERTY(Graphic, alpha, SetAlpha);
REGISTER_ANIMATED_PROPERTY(SpriteRenderer, alpha, SetAlpha);
REGISTER_ANIMATED_PROPERTY(Graphic, color, SetColor);
REGISTER_ANIMATED_PROPERTY(SpriteRenderer, color, SetColor);
REGISTER_ANIMATED_PROPERTY(Image, fillAmount, SetFillAmount);

}  // namespace jorvel
