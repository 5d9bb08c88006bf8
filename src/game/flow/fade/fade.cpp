/*
 * Turns an amount of cover between 0 and 1 into what the mask material draws, and moves that
 * amount over unscaled time. Fade keeps its own amount and hands each step to the IFade on the
 * same object; FadeImage, as one, passes it to the material. FadeTest chains the two directions
 * through their end actions.
 */
#include "game/flow/fade/fade.h"

#include "engine/prefab/fields.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace jorvel {

REGISTER_COMPONENT(FadeImage);
REGISTER_COMPONENT(Fade);
REGISTER_COMPONENT(FadeTest);

FadeImage::FadeImage() { SetMaterial(std::make_shared<Material>(Shader::MaskFade)); }

void FadeImage::Describe(ComponentFields<FadeImage>& f) { f("maskTexture", &FadeImage::maskTexture); }

void FadeImage::SetRange(float range) {
  cutoutRange = range;
  UpdateMaskCutout(range);
}

void FadeImage::UpdateMaskCutout(float range) {
  // The material counts the other way round: a range of 0.25 becomes an amount of 0.75.
  material()->amount = 1 - range;
  SetEnabled(range > 0);
}

void FadeImage::UpdateMaskTexture(std::shared_ptr<Texture> texture) {
  material()->mask = maskTexture = std::move(texture);
  // Awake comes through here, so the graphic's own colour reaches the material even before the
  // first UpdateFadeColor.
  material()->color = color();
}

void FadeImage::UpdateFadeColor(Color color) {
  SetColor(color);
  material()->color = color;
}

void Fade::Describe(ComponentFields<Fade>& f) { f("cutoutRange", &Fade::cutoutRange); }

Routine Fade::MoveTo(float target, float seconds, Callback<> action) {
  StopAllRoutines();
  return StartRoutine(Move(target, seconds, std::move(action)));
}

Task<> Fade::Move(float target, float seconds, Callback<> action) {
  const float from = cutoutRange;
  // Scaled by the distance left, which keeps the speed even: from 0.75 to 0 at one second for the
  // whole way takes 0.75 seconds. With no distance it is 0, and the loop with its division is
  // skipped.
  const double duration = seconds * std::abs(target - from);
  const double start = Time::unscaledTime();
  co_await EndOfFrame();
  while (Time::unscaledTime() - start < duration) {
    SetRange(std::lerp(from, target, static_cast<float>((Time::unscaledTime() - start) / duration)));
    co_await NextFrame(Phase::EndOfFrame);
  }
  SetRange(target);
  action();
}

void Fade::SetRange(float range) {
  cutoutRange = range;
  if (IFade* fade = sceneObject().FindInterface<IFade>()) fade->SetRange(range);
}

void FadeTest::Describe(ComponentFields<FadeTest>& f) {
  f("isMainColor", &FadeTest::isMainColor);
  f("color1", &FadeTest::color1);
  f("color2", &FadeTest::color2);
  f("image", &FadeTest::image);
  f("group", &FadeTest::group);
  f("fade", &FadeTest::fade);
  f.Handler("Fadeout", &FadeTest::Fadeout);
}

void FadeTest::Fadeout() {
  const auto coverAgain = [this] {
    image->SetColor(isMainColor ? color1 : color2);
    isMainColor = !isMainColor;
    fade->FadeOut(1, Bind(this, [this] { group->SetBlocksRaycasts(true); }));
  };
  group->SetBlocksRaycasts(false);
  fade->FadeIn(1, Bind(this, coverAgain));
}

}  // namespace jorvel
