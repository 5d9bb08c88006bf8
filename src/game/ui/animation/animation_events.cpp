/*
 * Ties the progress of animation clips to game code. AnimationEvents lists by name the handlers
 * that a clip's events may call, while the two finish behaviours are updated with their state and
 * share one countdown. One of them calls back and stays in place, the other calls back and then
 * destroys an object. The last behaviour works on entry to a state, moving a requested number
 * between two animator parameters.
 */
#include "game/ui/animation/animation_events.h"

#include "engine/animation/animator.h"
#include "engine/animation/quiet_behaviour.h"
#include "engine/prefab/fields.h"

namespace jorvel {
namespace {

// Counts the delay down once the clip has ended, and tells whether it is over.
bool HasRunOut(float& delay, const Animator& animator, const AnimatorStateInfo& state) {
  // The delay stays untouched until the clip has played through, so at a normalizedTime of 0.98
  // nothing is counted yet.
  if (state.normalizedTime < 1) return false;
  // `delay` is the caller's own field, so it shrinks from update to update. With 0.05 left and
  // steps of 0.02 it goes to 0.03, 0.01 and -0.01, and the third update reports the end. A delay
  // of 0 is over at the first update after the clip.
  delay -= animator.unscaledTime() ? Engine::kFixedStep : Time::deltaTime();
  return delay <= 0;
}

}  // namespace

REGISTER_COMPONENT(AnimationEvents);
REGISTER_STATE_BEHAVIOUR(AnimatorFinish);
REGISTER_STATE_BEHAVIOUR(AnimatorFinishDestroy);
REGISTER_QUIET_STATE_BEHAVIOUR(CommonAnimeSMB);

void AnimationEvents::Describe(ComponentFields<AnimationEvents>& f) {
  f.Handler("OnAnimationFinish", &AnimationEvents::OnAnimationFinish);
  f.Handler("OnAnimationEvent1", &AnimationEvents::OnAnimationEvent1);
  f.Handler("OnAnimationEvent2", &AnimationEvents::OnAnimationEvent2);
  f.Handler("OnAnimationEvent3", &AnimationEvents::OnAnimationEvent3);
  f.Handler("OnAnimationEvent4", &AnimationEvents::OnAnimationEvent4);
  f.Handler("OnAnimationEvent5", &AnimationEvents::OnAnimationEvent5);
}

AnimatorFinish::AnimatorFinish(const Value& settings) {
  settings.AllowOnly({"finishDelay"});
  finishDelay = ReadAs(settings["finishDelay"], 0.0f);
}

void AnimatorFinish::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  // `finished` is tested first, so once the callback has run the delay is no longer counted down
  // and the call isn't repeated on later updates.
  if (finished || !HasRunOut(finishDelay, animator, state)) return;
  // Set ahead of the call, so that a callback which leads back here finds the work done.
  finished = true;
  OnFinish();
}

AnimatorFinishDestroy::AnimatorFinishDestroy(const Value& settings) {
  settings.AllowOnly({"finishDelay", "IsParendDestroy"});
  finishDelay = ReadAs(settings["finishDelay"], 0.0f);
  IsParendDestroy = ReadAs(settings["IsParendDestroy"], false);
}

void AnimatorFinishDestroy::OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {
  if (!HasRunOut(finishDelay, animator, state)) return;
  // Listeners are called before anything is destroyed, so they can still use the object.
  OnFinish();
  // An object at the root has no parent. It then destroys itself even with `IsParendDestroy`.
  const Ref<Transform> parent = animator.transform().parent();
  (IsParendDestroy && parent ? parent->sceneObject() : animator.sceneObject()).Destroy();
}

void CommonAnimeSMB::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
  // Copy first, clear second: a request of 3 leaves AnimIdx at 3 and AnimRequest at 0. The other
  // way round, AnimIdx would get 0.
  animator.SetInteger("AnimIdx", animator.GetInteger("AnimRequest"));
  animator.SetInteger("AnimRequest", 0);
}

}  // namespace jorvel
