// Plays one layer of an animator: the current state, its time, its events and its behaviours.
// Any handler that it calls may play another state or reset the animator.
#pragma once

#include "engine/animation/animator_pose.h"
#include "engine/animation/state_behaviour.h"

namespace jorvel {

class LayerPlayer {
 public:
  LayerPlayer(Animator& animator, std::shared_ptr<const AnimatorController> controller, int index);

  // Back to the first state, telling nobody.
  void Reset();
  // For when the animator has taken another controller while this one was calling out.
  void Retire();
  void Play(const AnimatorState& state, float normalizedTime, float fade);

  // A frame is these two, in this order.
  void FollowTransitions();
  void Advance(float seconds);
  // Does nothing when the pose is as it was last shown, or the clip's next frame is not yet due.
  void ShowPose();
  void ForgetShownPose() { mShownTime.reset(); }

  // In real seconds, at the present speeds, until a step of this layer can show a new pose, send an event, follow a
  // transition or call a behaviour: 0 when the next does, infinity when none will until it is asked for something.
  double SecondsToWork() const;

  const AnimatorLayer& layer() const { return mLayer; }
  const AnimatorState& state() const { return *mState; }
  AnimatorStateInfo info() const;
  bool isFading() const { return mFadeLeft > 0; }
  // Changes with every state entry.
  unsigned run() const { return mRun; }

 private:
  using Behaviours = std::vector<std::unique_ptr<StateBehaviour>>;

  void Enter(const AnimatorState& state, double normalizedTime, float fade);
  bool IsDue(const AnimatorTransition& transition) const;
  void AnnounceEntry();
  void SendEvents();
  Behaviours& BehavioursOf(const AnimatorState& state);
  size_t IndexOf(const AnimatorState& state) const { return static_cast<size_t>(&state - mLayer.states.data()); }
  float ClipTime() const;
  bool MayFollowATransition() const;
  // Normalised time that a step adds; 0 while the layer stands still.
  double StepOfTime() const;
  // Steps from the present one to the first that begins a new frame of a clip made at fewer frames a second than the
  // game steps.
  int64_t StepsToOwnFrame() const;
  int64_t StepsToNextEvent(double step) const;
  int64_t StepsToReach(double time, double step) const;
  // Steps from the present one to the first that reaches `time` or passes it.
  int64_t StepsToPass(double time, double step) const;
  // A clip made at fewer frames a second than the game steps shows a new pose only in the steps that begin one of its
  // frames. They are counted from the game's first step, the same for every clip, so that all that share a rate change
  // in the same steps and those between draw nothing new. None for a clip at the game's rate, and at a clip's end,
  // which is shown as soon as it is reached. A fade shows every step, since it forgets what it showed, but one from a
  // clip of fewer frames into another, which shows its blend at the entered clip's frames.
  std::optional<int64_t> OwnFrame(float clipTime) const;

  Animator& mAnimator;
  std::shared_ptr<const AnimatorController> mController;
  const AnimatorLayer& mLayer;
  int mIndex;
  std::optional<AnimatorPose> mPose;  // Bound when first shown, after the object's maker has placed it.
  std::vector<Behaviours> mBehaviours;

  const AnimatorState* mState;
  unsigned mRun = 0;
  bool mRetired = false;
  // Times are normalised.
  double mTime = 0;
  double mTimeBeforeStep = 0;
  double mEventsSentUpTo = 0;
  bool mAtEntryTime = true;  // Events at exactly `mEventsSentUpTo` are still to be sent.
  // The events due in this step, kept between steps so that their copies reuse the memory of the last ones.
  std::vector<std::pair<double, AnimationEvent>> mDueEvents;
  bool mSendingEvents = false;
  std::optional<float> mShownTime;
  std::optional<int64_t> mShownFrame;
  float mFadeLength = 0;
  float mFadeLeft = 0;
  bool mFadeAtOwnFrames = false;
  // Of the state's pose against the one held when the fade began: below 1 until the fade's end has been shown.
  float mShownWeight = 1;

  bool mEntryAnnounced = false;
  bool mJustReset = true;
  // The state whose entry was told last, and whose exit is still to be told.
  const AnimatorState* mAnnouncedState = nullptr;
  AnimatorStateInfo mAnnouncedInfo;
};

}  // namespace jorvel
