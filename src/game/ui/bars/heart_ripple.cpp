/*
 * Plays the greeting as tasks that move on once a frame. Jump runs two scalings one after the
 * other, and Ring runs a scaling and a fade side by side. Both rest on Animate, whose share of
 * time passed is turned into a size or an alpha through an ease.
 */
#include "game/ui/bars/heart_ripple.h"

#include "engine/prefab/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/graphic.h"

namespace jorvel {
namespace {

// Calls `show` once a frame with the share of the time that has passed, from the frame of the call, ending with 1.
Task<> Animate(float seconds, std::function<void(float)> show) {
  // With no seconds the loop is skipped, so nothing is divided by zero and only the final 1 is
  // shown.
  for (float time = 0; time < seconds; time = std::min(time + Time::deltaTime(), seconds)) {
    show(time / seconds);
    co_await NextFrame();
  }
  show(1);
}

Task<> Scale(Ref<Transform> target, Vector2 from, Vector2 to, float seconds, EaseUtil::Ease ease) {
  // Captured by value, because the lambda lives on in the task after Scale has returned.
  return Animate(seconds, [=](float time) {
    target->SetLocalScale({LerpUnclamped(from, to, EaseUtil::Easing(ease, 0, 1, time)), 1});
  });
}

}  // namespace

void HeartRipple::Describe(ComponentFields<HeartRipple>& f) {
  f("m_JumpTime", &HeartRipple::m_JumpTime);
  f("m_JumpScale", &HeartRipple::m_JumpScale);
  f("m_JumpBeginEase", &HeartRipple::m_JumpBeginEase);
  f("m_JumpEndEase", &HeartRipple::m_JumpEndEase);
  f("m_Time", &HeartRipple::m_Time);
  f("m_BeginAlpha", &HeartRipple::m_BeginAlpha);
  f("m_EndScale", &HeartRipple::m_EndScale);
  f("m_AlphaEase", &HeartRipple::m_AlphaEase);
  f("m_ScaleEase", &HeartRipple::m_ScaleEase);
}

Task<> HeartRipple::Jump(Ref<Transform> icon, Vector2 rest) const {
  try {
    co_await Scale(icon, rest, m_JumpScale, m_JumpTime.x, m_JumpBeginEase);
    co_await Scale(icon, m_JumpScale, rest, m_JumpTime.y, m_JumpEndEase);
  } catch (const Cancelled&) {
    // The icon may be gone by the time of the cancel. The rethrow lets the awaiting task see that
    // it was cut short.
    if (icon) icon->SetLocalScale({rest, 1});
    throw;
  }
}

Task<> HeartRipple::Ring(Ref<Graphic> ring) const {
  // With the defaults, alpha is 0.5 at the start, 0.25 halfway and 0 at the end. The lambda reads
  // the settings through `this`, so the HeartRipple must outlive the task.
  const auto fade = [this, ring](float time) { ring->SetAlpha(EaseUtil::Easing(m_AlphaEase, m_BeginAlpha, 0, time)); };
  co_await WhenAll(Scale(ring->transform(), Vector2(1), m_EndScale, m_Time, m_ScaleEase), Animate(m_Time, fade));
}

}  // namespace jorvel
