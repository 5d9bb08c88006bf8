// Plays a controller's clips on its object and the children, in the animation phase of each frame.
// A disabled animator stands still; deactivating its object takes it back to its first state and initial parameters.
// A held one stands still too, whatever its own code enables or disables meanwhile: what hides it holds it, and it goes
// on, if it is enabled, once the last of its holds is released.
#pragma once

#include "engine/animation/animator_parameters.h"
#include "engine/animation/state_behaviour.h"
#include "engine/scene/scene_object.h"

namespace jorvel {

class LayerPlayer;

// A state or a parameter, by name or by hash. For arguments only: it does not own the name.
struct AnimatorId {
  AnimatorId(int32_t hash) : hash(hash) {}
  AnimatorId(std::string_view name) : hash(AnimatorHash(name)), name(name) {}
  AnimatorId(const char* name) : AnimatorId(std::string_view(name)) {}
  AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}

  int32_t hash;
  std::string_view name;
};

class Animator : public Component {
 public:
  // Stands for the first layer that has the state.
  static constexpr int kAnyLayer = -1;

  static void Describe(ComponentFields<Animator>& f);

  // May be null.
  const std::shared_ptr<AnimatorController>& controller() const { return mController; }
  void SetController(std::shared_ptr<AnimatorController> controller);
  // Starts afresh, finds the objects again and takes them to be at rest. For after children have been replaced.
  void Rebind();

  float speed() const { return mSpeed; }
  void SetSpeed(float speed) { mSpeed = speed; }
  bool unscaledTime() const { return mUnscaledTime; }
  void SetUnscaledTime(bool unscaled) { mUnscaledTime = unscaled; }

  // The state is current at once; its pose shows before the frame is drawn. An unknown state is a logged error.
  void Play(AnimatorId state, int layer = kAnyLayer, float normalizedTime = 0);
  void CrossFade(AnimatorId state, float seconds, int layer = kAnyLayer, float normalizedTime = 0);
  // Ends when the clip has played once, the state is left, or the object is deactivated or gone.
  Task<> PlayUntilFinished(AnimatorId state, int layer = kAnyLayer);
  // Plays on by this much, whether enabled or not. `Advance(0)` shows the present pose at once.
  void Advance(float seconds);

  // Each `Hold` is released once. Held, it neither steps nor is heard of as beginning to run; released by the last, an
  // enabled animator begins to run again from its pose.
  void Hold() { ++mHolds; }
  void Release();
  bool isHeld() const { return mHolds > 0; }
  bool isRunning() const { return !isHeld() && isActiveAndEnabled(); }

  int layerCount() const;
  bool HasState(AnimatorId state, int layer = kAnyLayer) const { return PlayerOf(state, layer) != nullptr; }
  // All zero, and null, for a layer that does not exist.
  AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
  std::shared_ptr<AnimationClip> GetCurrentClip(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;

  // A parameter that the controller lacks reads as 0, and setting it logs a warning.
  bool HasParameter(AnimatorId parameter) const { return mParameters.Get(parameter.hash).has_value(); }
  int GetInteger(AnimatorId parameter) const { return static_cast<int>(GetParameter(parameter)); }
  bool GetBool(AnimatorId parameter) const { return GetParameter(parameter) != 0; }
  float GetFloat(AnimatorId parameter) const { return static_cast<float>(GetParameter(parameter)); }
  void SetInteger(AnimatorId parameter, int value) { SetParameter(parameter, value); }
  void SetBool(AnimatorId parameter, bool value) { SetParameter(parameter, value); }
  void SetFloat(AnimatorId parameter, float value) { SetParameter(parameter, value); }
  // It stays set until a transition uses it.
  void SetTrigger(AnimatorId parameter) { SetParameter(parameter, 1); }
  void ResetTrigger(AnimatorId parameter) { SetParameter(parameter, 0); }

  // For every state, after the state's own behaviours.
  Event<AnimatorStateInfo> onStateEnter;
  Event<AnimatorStateInfo> onStateUpdate;
  Event<AnimatorStateInfo> onStateExit;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  friend class LayerPlayer;

  // Shared, so that a step survives a handler that changes the controller.
  using Players = std::shared_ptr<const std::vector<std::unique_ptr<LayerPlayer>>>;

  void BeginRunning();
  LayerPlayer* PlayerAt(int layer) const;
  LayerPlayer* PlayerOf(AnimatorId state, int layer) const;
  double GetParameter(AnimatorId parameter) const { return mParameters.Get(parameter.hash).value_or(0); }
  void SetParameter(AnimatorId parameter, double value);
  void ShowPose();
  void Send(const AnimationEvent& event);

  std::shared_ptr<AnimatorController> mController;
  float mSpeed = 1;
  bool mUnscaledTime = false;

  Players mPlayers;  // Null without a controller.
  AnimatorParameters mParameters;
  bool mListed = false;  // With the system that steps it.
  int mHolds = 0;
};

}  // namespace jorvel
