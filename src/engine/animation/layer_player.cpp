#include "engine/animation/layer_player.h"

#include "engine/animation/animator.h"
#include "engine/animation/quiet_behaviour.h"
#include "engine/scene/agenda.h"
#include "engine/scene/time.h"

namespace jorvel {
namespace {

// Steps of 1/60 s do not add up exactly; a time this close to a whole number of loops is taken to have reached it.
constexpr double kLoopTolerance = 1e-5;
// Likewise, a step this close to the start of a clip's frame has reached it.
constexpr double kFrameTolerance = 1e-4;

constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

bool PosesAtOwnFrames(const AnimationClip& clip) { return double{clip.frameRate()} * Engine::kFixedStep < 1; }

// A clip whose every track keeps one value shows the same pose at any time.
bool HoldsStill(const AnimationClip& clip) {
  return std::ranges::all_of(clip.tracks(), [](const AnimationTrack& track) {
    const auto& keys = track.keys.keys();
    return std::ranges::all_of(keys, [&](const auto& key) { return key.value == keys.front().value; });
  });
}

// Up to when every track keeps the value that it has at `time`, in clip time: `heads`, the key from which one heads for
// a new value (`time` itself when one is on the move), and `jumps`, the key at which one jumps to one; the clip's
// length where none does before it.
struct Stillness {
  float heads;
  float jumps;
};

Stillness StillUntil(const AnimationClip& clip, float time) {
  Stillness still{clip.length(), clip.length()};
  for (const AnimationTrack& track : clip.tracks()) {
    const auto& keys = track.keys.keys();
    if (keys.empty()) continue;
    auto next = std::ranges::upper_bound(keys, time, {}, [](const auto& key) { return key.time; });
    const auto& value = next == keys.begin() ? keys.front().value : std::prev(next)->value;
    while (next != keys.end() && next->value == value) ++next;
    if (next == keys.end()) continue;
    if (next != keys.begin() && next->ease == Ease::Step) {
      still.jumps = std::min(still.jumps, next->time);
      continue;
    }
    // It heads for the next value from the key before.
    const float leaves = next == keys.begin() ? 0 : std::prev(next)->time;
    if (leaves <= time) return {time, time};
    still.heads = std::min(still.heads, leaves);
  }
  return still;
}

}  // namespace

LayerPlayer::LayerPlayer(Animator& animator, std::shared_ptr<const AnimatorController> controller, int index)
    : mAnimator(animator),
      mController(std::move(controller)),
      mLayer(mController->layers()[static_cast<size_t>(index)]),
      mIndex(index),
      mBehaviours(mLayer.states.size()),
      mState(&mLayer.states.front()) {}

void LayerPlayer::Reset() {
  Enter(mLayer.states.front(), 0, 0);
  mJustReset = true;
  mAnnouncedState = nullptr;
}

void LayerPlayer::Retire() {
  ++mRun;
  mRetired = true;
}

void LayerPlayer::Play(const AnimatorState& state, float normalizedTime, float fade) {
  // Skipping to the end is one long step, so that whoever waits for an event on the way still gets it.
  if (&state == mState && normalizedTime == 1 && mTime < 1) {
    mTime = 1;
    mFadeLeft = 0;
    return;
  }
  Enter(state, std::isfinite(normalizedTime) ? normalizedTime : 0, fade);
}

void LayerPlayer::Enter(const AnimatorState& state, double normalizedTime, float fade) {
  ++mRun;
  // A fade from one clip at fewer frames a second than the game steps into another blends two poses of clips that move
  // slowly, such as a partner's idles: it shows its blend at the entered clip's frames, as that clip shows its own.
  mFadeAtOwnFrames = fade > 0 && mShownTime && PosesAtOwnFrames(*mState->clip) && PosesAtOwnFrames(*state.clip);
  mState = &state;
  mTime = mTimeBeforeStep = mEventsSentUpTo = normalizedTime;
  mAtEntryTime = true;
  mFadeLength = mFadeLeft = fade;
  mEntryAnnounced = false;
  mJustReset = false;
  if (mFadeAtOwnFrames) {
    // The pose held stays until the entered clip's next frame.
    mShownWeight = 0;
  } else {
    mShownTime.reset();
  }
  if (mPose) mPose->Leave(state.keepPose, fade > 0);
}

void LayerPlayer::FollowTransitions() {
  if (mRetired) return;
  // A state that was asked for by name gets its frame. The first state does not, so that what was requested before the
  // first frame is not wiped out by that state's behaviours.
  if (!mEntryAnnounced && !mJustReset) return;
  const auto follow = [this](const AnimatorTransition& transition) {
    mAnimator.mParameters.ConsumeTriggers(transition);
    Enter(mLayer.states[transition.to], 0, mJustReset ? 0 : transition.fade);
  };
  for (const AnimatorTransition& transition : mLayer.anyStateTransitions) {
    // A condition that simply stays true does not restart its own state.
    const bool stays = transition.to == IndexOf(*mState) && !mAnimator.mParameters.AnyChanged(transition);
    if (!stays && IsDue(transition)) return follow(transition);
  }
  for (const AnimatorTransition& transition : mState->transitions) {
    if (IsDue(transition)) return follow(transition);
  }
}

bool LayerPlayer::IsDue(const AnimatorTransition& transition) const {
  if (!mAnimator.mParameters.AllHold(transition)) return false;
  if (!transition.exitTime) return true;
  const double exit = *transition.exitTime;
  // Not `mTime`: after a skip to the end, the events on the way are sent first.
  if (mEventsSentUpTo < exit) return false;
  const bool eachLoop = mState->clip->isLooping() && exit <= 1 && !transition.conditions.empty();
  return !eachLoop || std::floor(mTime - exit) > std::floor(mTimeBeforeStep - exit);
}

void LayerPlayer::Advance(float seconds) {
  if (mRetired) return;
  const unsigned run = mRun;
  AnnounceEntry();
  if (mRun != run) return;

  mTimeBeforeStep = mTime;
  mTime += double{seconds} * mState->speed / mState->clip->length();
  if (std::abs(mTime - std::round(mTime)) < kLoopTolerance) mTime = std::round(mTime);
  if (isFading()) {
    mFadeLeft -= std::abs(seconds);
    if (!mFadeAtOwnFrames) mShownTime.reset();
  }
  ShowPose();
  if (mRun == run) SendEvents();

  for (const auto& behaviour : BehavioursOf(*mState)) {
    if (mRun == run) behaviour->OnStateUpdate(mAnimator, info());
  }
  if (mRun != run) return;
  mAnnouncedInfo = info();
  mAnimator.onStateUpdate.Emit(info());
}

void LayerPlayer::AnnounceEntry() {
  if (std::exchange(mEntryAnnounced, true)) return;
  mJustReset = false;
  const AnimatorState& entered = *mState;
  const AnimatorStateInfo enteredInfo = info();
  const AnimatorStateInfo leftInfo = std::exchange(mAnnouncedInfo, enteredInfo);
  if (const AnimatorState* left = std::exchange(mAnnouncedState, &entered)) {
    for (const auto& behaviour : BehavioursOf(*left)) behaviour->OnStateExit(mAnimator, leftInfo);
    mAnimator.onStateExit.Emit(leftInfo);
  }
  for (const auto& behaviour : BehavioursOf(entered)) behaviour->OnStateEnter(mAnimator, enteredInfo);
  mAnimator.onStateEnter.Emit(enteredInfo);
}

void LayerPlayer::SendEvents() {
  const double from = std::exchange(mEventsSentUpTo, mTime);
  if (mTime <= from) return;
  const bool includesFrom = std::exchange(mAtEntryTime, false);

  // Gathered first, since a handler may add events to the clip. A handler that steps this player again gets a list of
  // its own.
  const AnimationClip& clip = *mState->clip;
  std::vector<std::pair<double, AnimationEvent>> ownList;
  std::vector<std::pair<double, AnimationEvent>>& due = mSendingEvents ? ownList : mDueEvents;
  size_t count = 0;
  const auto loopAt = [&](double time) { return clip.isLooping() ? static_cast<int64_t>(std::min(time, 1e15)) : 0; };
  for (int64_t loop = loopAt(std::max(from, 0.0)); loop <= loopAt(mTime); ++loop) {
    for (const AnimationEvent& event : clip.events()) {
      const double time = static_cast<double>(loop) + event.time / clip.length();
      if ((time <= from && !(includesFrom && time == from)) || time > mTime) continue;
      if (count < due.size()) {
        // Assigned member by member, so that the kept strings' memory is reused rather than a new pair copied in.
        due[count].first = time;
        due[count].second = event;
      } else {
        due.emplace_back(time, event);
      }
      ++count;
    }
  }

  const bool nested = std::exchange(mSendingEvents, true);
  const unsigned run = mRun;
  for (size_t i = 0; i < count; ++i) {
    // Once a handler has left the state, its later events do not come, just as if the step had been short.
    if (mRun != run && due[i].first > due[i - 1].first) break;
    mAnimator.Send(due[i].second);
  }
  mSendingEvents = nested;
}

void LayerPlayer::ShowPose() {
  const float time = ClipTime();
  if (mRetired || mShownTime == time) return;
  const std::optional<int64_t> frame = OwnFrame(time);
  if (mShownTime && frame && frame == mShownFrame) return;
  mShownTime = time;
  mShownFrame = frame;
  mShownWeight = isFading() ? EvaluateEase(Ease::InOutSine, 1 - mFadeLeft / mFadeLength) : 1;
  if (!mPose) mPose.emplace(mAnimator.sceneObject(), mLayer);
  mPose->Show(IndexOf(*mState), time, mShownWeight);
}

std::optional<int64_t> LayerPlayer::OwnFrame(float clipTime) const {
  const AnimationClip& clip = *mState->clip;
  const double framesAStep = double{clip.frameRate()} * Engine::kFixedStep;
  if (framesAStep >= 1 || clipTime >= clip.length()) return std::nullopt;
  return static_cast<int64_t>(std::floor(static_cast<double>(Time::frameCount()) * framesAStep + kFrameTolerance));
}

double LayerPlayer::SecondsToWork() const {
  if (mRetired) return Agenda::kNothing;
  if (!mEntryAnnounced || (isFading() && !mFadeAtOwnFrames) || !mShownTime || MayFollowATransition()) return 0;
  if (mAnimator.onStateUpdate.HasHandlers()) return 0;
  const auto updates = [](const AnimatorState::Behaviour& behaviour) { return !IsQuietStateBehaviour(behaviour.name); };
  if (std::ranges::any_of(mState->behaviours, updates)) return 0;

  const double step = StepOfTime();
  if (step == 0) return Agenda::kNothing;
  // Played backwards, it is simply stepped.
  if (step < 0) return 0;
  const AnimationClip& clip = *mState->clip;
  const bool ended = !clip.isLooping() && mTime >= 1;
  int64_t steps = StepsToNextEvent(step);
  if (mShownWeight < 1) {
    // A fade at the clip's own frames shows its blend, and then its end, in the steps that begin them.
    steps = std::min(steps, StepsToOwnFrame());
  } else if (!ended && !HoldsStill(clip)) {
    const float time = ClipTime();
    const Stillness still = StillUntil(clip, time);
    if (still.heads > time) {
      // Every step up to where a track heads on shows the pose of this one, and every step before a track jumps.
      const double lap = std::floor(mTime);
      steps = std::min({steps, StepsToReach(lap + still.heads / clip.length(), step),
                        StepsToPass(lap + still.jumps / clip.length(), step)});
    } else if (!PosesAtOwnFrames(clip)) {
      return 0;
    } else {
      steps = std::min(steps, StepsToOwnFrame());
      // The end is shown in the step that reaches it.
      if (!clip.isLooping()) steps = std::min(steps, StepsToReach(1, step));
    }
  }
  if (steps == kNever) return Agenda::kNothing;
  return steps <= 1 ? 0 : static_cast<double>(steps) * Engine::kFixedStep;
}

// Any transition whose conditions hold may be taken in the next step; one that waits for an exit time is counted as
// soon as its conditions hold, which may be early but is never late.
bool LayerPlayer::MayFollowATransition() const {
  const AnimatorParameters& parameters = mAnimator.mParameters;
  for (const AnimatorTransition& transition : mLayer.anyStateTransitions) {
    const bool stays = transition.to == IndexOf(*mState) && !parameters.AnyChanged(transition);
    if (!stays && parameters.AllHold(transition)) return true;
  }
  return std::ranges::any_of(mState->transitions,
                             [&](const AnimatorTransition& transition) { return parameters.AllHold(transition); });
}

double LayerPlayer::StepOfTime() const {
  const double seconds = mAnimator.unscaledTime() ? Engine::kFixedStep : Engine::kFixedStep * Time::timeScale();
  return seconds * mAnimator.speed() * mState->speed / mState->clip->length();
}

int64_t LayerPlayer::StepsToOwnFrame() const {
  const double framesAStep = double{mState->clip->frameRate()} * Engine::kFixedStep;
  const auto frameAt = [framesAStep](int64_t step) {
    return static_cast<int64_t>(std::floor(static_cast<double>(step) * framesAStep + kFrameTolerance));
  };
  const int64_t now = Time::frameCount();
  const int64_t frame = frameAt(now);
  auto next = static_cast<int64_t>(std::ceil((static_cast<double>(frame + 1) - kFrameTolerance) / framesAStep));
  // The division may land a step to either side of the one that OwnFrame counts.
  while (next > now + 1 && frameAt(next - 1) > frame) --next;
  while (frameAt(next) <= frame) ++next;
  return next - now;
}

int64_t LayerPlayer::StepsToNextEvent(double step) const {
  const AnimationClip& clip = *mState->clip;
  int64_t steps = kNever;
  const double loopStart = clip.isLooping() ? std::floor(mEventsSentUpTo) : 0;
  for (const AnimationEvent& event : clip.events()) {
    double time = loopStart + event.time / clip.length();
    const bool sent = mAtEntryTime ? time < mEventsSentUpTo : time <= mEventsSentUpTo;
    if (sent) {
      if (!clip.isLooping()) continue;
      time += 1;
    }
    steps = std::min(steps, StepsToReach(time, step));
  }
  return steps;
}

// Counted short by a step rather than risk rounding past the one that reaches it.
int64_t LayerPlayer::StepsToReach(double time, double step) const {
  const double steps = std::floor((time - mTime) / step);
  if (steps >= static_cast<double>(kNever)) return kNever;
  return std::max<int64_t>(static_cast<int64_t>(steps), 1);
}

int64_t LayerPlayer::StepsToPass(double time, double step) const {
  const double steps = std::ceil((time - mTime) / step - kFrameTolerance);
  if (steps >= static_cast<double>(kNever)) return kNever;
  return std::max<int64_t>(static_cast<int64_t>(steps), 1);
}

float LayerPlayer::ClipTime() const {
  const double share = mState->clip->isLooping() ? mTime - std::floor(mTime) : std::clamp(mTime, 0.0, 1.0);
  return static_cast<float>(share * mState->clip->length());
}

LayerPlayer::Behaviours& LayerPlayer::BehavioursOf(const AnimatorState& state) {
  Behaviours& behaviours = mBehaviours[IndexOf(state)];
  if (behaviours.empty()) {
    for (const auto& [name, settings] : state.behaviours) behaviours.push_back(StateBehaviour::Create(name, settings));
  }
  return behaviours;
}

AnimatorStateInfo LayerPlayer::info() const {
  return {mState->shortNameHash,     mState->fullPathHash,   mIndex,
          static_cast<float>(mTime), mState->clip->length(), mState->clip->isLooping()};
}

}  // namespace jorvel
