/*
 * Moves a text upwards, fades it out near the end, then destroys it and tells the caller. SetData
 * starts both the movement and the separate task that waits to fade.
 */
#include "game/ui/animation/pop_text.h"

#include "engine/prefab/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace jorvel {
namespace {

constexpr float kRise = 100;
constexpr float kSeconds = 2;
constexpr float kFadeSeconds = 0.5f;

}  // namespace

REGISTER_COMPONENT(PopText);

void PopText::Describe(ComponentFields<PopText>& f) {
  f("mCanvasGroup", &PopText::mCanvasGroup);
  f("mText", &PopText::mText);
}

void PopText::SetData(const std::string& text, Callback<> finished) {
  mText->SetText(text);
  // Relative, so the text climbs 100 from wherever it was placed. Place it before calling SetData.
  transform().TweenLocalMoveY(kRise, kSeconds).Relative().Ease(Ease::Linear).OnComplete([this, finished] {
    sceneObject().Destroy();
    finished();
  });
  StartTask(FadeLater());
}

Task<> PopText::FadeLater() {
  // Waits 2 - 0.5 = 1.5 seconds, which leaves the fade the last half second of the rise.
  co_await WaitRealSeconds(kSeconds - kFadeSeconds);
  mCanvasGroup->TweenFade(0, kFadeSeconds);
}

}  // namespace jorvel
