/*
 * Keeps the running timelines and gives out the handles to them. StartTimeline puts a timeline
 * into TweenSystem, which steps it once in each tween phase, wakes those waiting for it and drops
 * it after it has been discarded. Tween's methods change the shared timeline behind a handle,
 * mostly doing nothing once it is inactive, and Tweens applies them to a group gathered by Where.
 * Settings made right after creation are in place before the first step.
 */
#include "engine/tween/tween.h"

#include "engine/base/prefetch.h"
#include "engine/scene/agenda.h"
#include "engine/scene/component.h"
#include "engine/scene/time.h"
#include "engine/tween/timeline.h"

namespace jorvel {
namespace {

// Holds every timeline until it is gone. Only `Run` takes any out, so none is freed under a call into it.
class TweenSystem : public System {
 public:
  // Answers 0 while some timeline has work and kNothing otherwise. A timeline without a live
  // target counts as work too but adds no path to the list.
  TweenSystem() {
    Agenda::Get().Add(
        "tweens", [this] { return std::ranges::any_of(timelines, HasWork) ? 0 : Agenda::kNothing; },
        [this](std::vector<std::string>& work) {
          for (const auto& timeline : timelines) {
            const Object* target = HasWork(timeline) ? timeline->target() : nullptr;
            if (target) work.push_back(target->Path());
          }
        });
  }
  ~TweenSystem() override {
    // Discard runs no kill callbacks, and handles that outlive the system turn inactive.
    for (const auto& timeline : timelines) timeline->Discard();
  }

  static bool HasWork(const std::shared_ptr<Timeline>& timeline) {
    // One that has gone is swept, and its waiters woken, in the next frame.
    if (!timeline->isActive()) return true;
    // Nested timelines are left out because their sequence has the work.
    return !timeline->nested && !timeline->paused && !timeline->isComplete();
  }

  void Run(Phase phase) override {
    if (phase != Phase::Tweens) return;
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    bool anyGone = false;
    // By index, since callbacks add tweens; those wait for the next frame.
    for (size_t i = 0, count = timelines.size(); i < count; ++i) {
      Prefetch(i + kFarAhead < count ? timelines[i + kFarAhead].get() : nullptr, 0, kTimelineBytes);
      if (i + kNearAhead < count) PrefetchPart(timelines[i + kNearAhead]->target(), kTargetBase, kTargetBytes);
      // Refers to the timeline, not to its place in the vector, so it stays valid when a callback
      // adds tweens and the vector moves its storage.
      Timeline& timeline = *timelines[i];
      Step(timeline, timeline.unscaled ? unscaled : scaled);
      anyGone |= timeline.isDiscarded();
    }
    // A timeline killed after its own turn may still have waiters. It is kept until the next
    // frame's Step has resumed them.
    if (anyGone) std::erase_if(timelines, [](const auto& t) { return t->isDiscarded() && t->waiters.empty(); });
  }

  std::vector<std::shared_ptr<Timeline>> timelines;

 private:
  // Each step reads its timeline and then its target, which are far apart: the timeline a few steps ahead is asked
  // for first, and its target once the timeline has come.
  static constexpr size_t kFarAhead = 8;
  static constexpr size_t kNearAhead = 4;
  // Enough for a timeline of values, and for a transform. A target is most often a component, of which a step reads
  // only its own part, past what every component has.
  static constexpr std::ptrdiff_t kTimelineBytes = 320;
  static constexpr auto kTargetBase = static_cast<std::ptrdiff_t>(sizeof(Component));
  static constexpr std::ptrdiff_t kTargetBytes = 384;

  static void Step(Timeline& timeline, float seconds) {
    try {
      if (!timeline.isActive()) {
        // Also reached by nested timelines whose target has gone, though only their sequence
        // advances them. No kill callback runs here.
        timeline.Discard();
      } else if (!timeline.nested) {
        timeline.Advance(seconds);
      }
    } catch (...) {
      // An exception ends this one tween; the loop in Run goes on with the others.
      ReportException(std::current_exception(), timeline.target());
      timeline.Discard();
    }
    if (!timeline.waiters.empty() && (timeline.isComplete() || timeline.isDiscarded())) {
      // The list is emptied before anyone is resumed, since resumed code may wait on this timeline
      // again and add to it.
      for (const Resumer& waiter : std::exchange(timeline.waiters, {})) waiter.Resume();
    }
  }
};

Tween WithCallback(const Tween& tween, Timeline* timeline, Callback<> Timeline::Callbacks::* which,
                   Callback<> callback) {
  // Comes before any use of `timeline`, which is null for an empty handle.
  if (!tween.isActive()) return tween;
  // Changes a copy and then swaps it in, so a set that Notify is holding while its callback runs
  // stays as it was. Setting the same kind of callback again replaces the earlier one.
  Timeline::Callbacks callbacks = timeline->callbacks ? *timeline->callbacks : Timeline::Callbacks();
  callbacks.*which = std::move(callback);
  timeline->callbacks = std::make_shared<const Timeline::Callbacks>(std::move(callbacks));
  return tween;
}

}  // namespace

Tween StartTimeline(std::shared_ptr<Timeline> timeline) {
  Engine::Get<TweenSystem>().timelines.push_back(timeline);
  return Tween(std::move(timeline));
}

Tween DelayedCall(Object* target, float seconds, Callback<> callback) {
  // A plain Timeline shows nothing, so its duration is simply the wait. With 0 seconds the
  // callback comes in the next tween phase, even if no time passes.
  return StartTimeline(std::make_shared<Timeline>(target, seconds, Ease::Linear)).OnComplete(std::move(callback));
}

Tween Tween::Ease(jorvel::Ease ease) const {
  if (isActive()) mTimeline->ease = ease;
  // An empty curve clears one set before, which would otherwise take precedence over the named
  // ease.
  return Ease(AnimationCurve());
}

Tween Tween::Ease(const AnimationCurve& curve) const {
  if (isActive()) mTimeline->easeCurve = curve;
  return *this;
}

Tween Tween::Delay(float seconds) const {
  if (isActive()) mTimeline->delay = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::Loops(int count, LoopType type) const {
  if (!isActive()) return *this;
  // A count of 0 plays once; a negative one loops for ever.
  mTimeline->loops = count == 0 ? 1 : count;
  mTimeline->loopType = type;
  return *this;
}

Tween Tween::Relative(bool relative) const {
  if (isActive()) mTimeline->SetRelative(relative);
  return *this;
}

Tween Tween::From() const {
  if (isActive()) mTimeline->SwapEnds();
  return *this;
}

Tween Tween::Unscaled(bool unscaled) const {
  if (isActive()) mTimeline->unscaled = unscaled;
  return *this;
}

Tween Tween::Id(int id) const {
  if (isActive()) mTimeline->id = id;
  return *this;
}

Tween Tween::OnStart(Callback<> callback) const {
  return WithCallback(*this, mTimeline.get(), &Timeline::Callbacks::start, std::move(callback));
}

Tween Tween::OnUpdate(Callback<> callback) const {
  return WithCallback(*this, mTimeline.get(), &Timeline::Callbacks::update, std::move(callback));
}

Tween Tween::OnLoop(Callback<> callback) const {
  return WithCallback(*this, mTimeline.get(), &Timeline::Callbacks::loop, std::move(callback));
}

Tween Tween::OnComplete(Callback<> callback) const {
  return WithCallback(*this, mTimeline.get(), &Timeline::Callbacks::complete, std::move(callback));
}

Tween Tween::OnKill(Callback<> callback) const {
  return WithCallback(*this, mTimeline.get(), &Timeline::Callbacks::kill, std::move(callback));
}

void Tween::Pause() const {
  if (isActive()) mTimeline->paused = true;
}

void Tween::Play() const {
  if (isActive()) mTimeline->paused = false;
}

void Tween::Restart() const {
  // A finished tween can be restarted only if it was kept alive or is nested; otherwise finishing
  // has discarded it.
  if (isActive()) mTimeline->Restart();
}

void Tween::Complete() const {
  if (isActive()) mTimeline->Complete();
}

void Tween::Kill(bool complete) const {
  // A callback may overwrite this very handle.
  const Tween self = *this;
  // Completing usually kills the tween already, hence the second check. An endless tween ignores
  // Complete and is just killed; one that is kept alive is completed and then killed.
  if (complete) self.Complete();
  if (self.isActive()) self.mTimeline->Kill();
}

bool Tween::isActive() const { return mTimeline && mTimeline->isActive(); }

bool Tween::isPlaying() const { return isActive() && !mTimeline->paused && !mTimeline->isComplete(); }

// Does not ask for isActive, so it remains true after a finished tween has been discarded.
bool Tween::isComplete() const { return mTimeline && mTimeline->isComplete(); }

// Includes the delay and all loops, and is infinite for an endless tween.
float Tween::duration() const { return mTimeline ? static_cast<float>(mTimeline->totalDuration()) : 0; }

std::optional<int> Tween::id() const { return mTimeline ? mTimeline->id : std::nullopt; }

// The handle must not be empty, and the timeline must still be held by the system, whose Step
// resumes the waiters.
void Tween::Suspend(const Resumer& resumer) const { mTimeline->waiters.push_back(resumer); }

template <class Predicate>
Tweens Tweens::Where(Predicate matches) {
  Tweens found;
  const TweenSystem* system = Engine::Find<TweenSystem>();
  if (!system) return found;
  for (const auto& timeline : system->timelines) {
    // Nested timelines are left out, as their sequence controls them. The result is a separate
    // list of handles, so callbacks may start tweens while it is gone through; those do not join
    // it.
    if (matches(*timeline) && !timeline->nested && timeline->isActive()) found.mTweens.emplace_back(timeline);
  }
  return found;
}

Tweens Tweens::Of(Ref<const Object> target) {
  // Without the check for null, a missing target would match the timelines that have none.
  return Where([object = target.get()](const Timeline& timeline) { return object && timeline.target() == object; });
}

Tweens Tweens::WithId(int id) {
  // A timeline with no id matches no number, not even 0.
  return Where([id](const Timeline& timeline) { return timeline.id == id; });
}

Tweens Tweens::All() {
  return Where([](const Timeline&) { return true; });
}

// Tweens that have ended since the group was gathered are passed over by Tween's own check.
void Tweens::Pause() const { std::ranges::for_each(mTweens, &Tween::Pause); }

void Tweens::Play() const { std::ranges::for_each(mTweens, &Tween::Play); }

void Tweens::Restart() const { std::ranges::for_each(mTweens, &Tween::Restart); }

void Tweens::Complete() const { std::ranges::for_each(mTweens, &Tween::Complete); }

void Tweens::Kill(bool complete) const {
  for (const Tween& tween : mTweens) tween.Kill(complete);
}

bool Tweens::isAnyPlaying() const { return std::ranges::any_of(mTweens, &Tween::isPlaying); }

}  // namespace jorvel
