// What connects clips and controllers to code: a relay for a clip's events, and the game's state behaviours.
#pragma once

#include <optional>

#include "engine/animation/state_behaviour.h"
#include "engine/base/value.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

// Beside an animator. A clip says `events: {0.4: OnAnimationEvent1, end: OnAnimationFinish}`, and code sets the
// callbacks, which get this object.
class AnimationEvents : public Component {
 public:
  void OnAnimationFinish() { mOnAnimationFinish(sceneObject()); }
  void OnAnimationEvent1() { mOnAnimationEvent1(sceneObject()); }
  void OnAnimationEvent2() { mOnAnimationEvent2(sceneObject()); }
  void OnAnimationEvent3() { mOnAnimationEvent3(sceneObject()); }
  void OnAnimationEvent4() { mOnAnimationEvent4(sceneObject()); }
  void OnAnimationEvent5() { mOnAnimationEvent5(sceneObject()); }

  static void Describe(ComponentFields<AnimationEvents>& f);

  Callback<SceneObject&> mOnAnimationFinish;
  Callback<SceneObject&> mOnAnimationEvent1;
  Callback<SceneObject&> mOnAnimationEvent2;
  Callback<SceneObject&> mOnAnimationEvent3;
  Callback<SceneObject&> mOnAnimationEvent4;
  Callback<SceneObject&> mOnAnimationEvent5;
};

// Calls back once, `finishDelay` seconds after the state's clip has ended. The delay is used up by the first pass.
class AnimatorFinish : public StateBehaviour {
 public:
  explicit AnimatorFinish(const Value& settings);
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;
  void OnStateExit(Animator&, const AnimatorStateInfo&) override { finished = false; }

  Callback<> OnFinish;

 private:
  float finishDelay = 0;
  bool finished = false;
};

// How an effect removes itself, or with `IsParendDestroy` its parent, `finishDelay` seconds after its clip has ended.
class AnimatorFinishDestroy : public StateBehaviour {
 public:
  explicit AnimatorFinishDestroy(const Value& settings);
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) override;

  Callback<> OnFinish;

 private:
  float finishDelay = 0;
  bool IsParendDestroy = false;
};

// For controllers that code drives by number: on entering a state, "AnimRequest" moves into "AnimIdx" and is cleared.
class CommonAnimeSMB : public StateBehaviour {
 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
};

}  // namespace jorvel
