#include "engine/async/observable.h"

#include "engine/async/scheduler.h"
#include "engine/async/timeless_wait.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace jorvel {
namespace {

// Ends early with the subscription, so that a long timer that nobody hears does not linger; until then it is a wait
// for time, which lets the game sleep. The subscription goes to the scheduler beside the wait's time, and a tick
// allocates nothing.
struct WaitOn {
  Wait time;
  Subscription subscription;

  WaitOn(Clock clock, float seconds, Subscription subscription)
      : time(clock == Clock::Scaled ? WaitSeconds(seconds) : WaitRealSeconds(seconds)),
        subscription(std::move(subscription)) {}

  bool Ready() const { return false; }
  void Suspend(const Resumer& resumer) {
    Engine::Get<Scheduler>().Add(time.phase, {.resumer = resumer,
                                              .firstFrame = Time::frameCount() + time.frames,
                                              .until = std::move(time.until),
                                              .pointlessWithout = std::move(subscription)});
  }
  void Result() const {}
};

Task<> SendEveryFrame(Observer<Unit> out, Phase phase) {
  while (out.IsActive()) {
    co_await NextFrame(phase);
    Guarded(nullptr, [&] { out.Next({}); });
  }
}

// A wait for the next frame in which the condition holds; one that nobody hears any more ends at once.
Task<> SendEveryFrameWhere(Observer<Unit> out, std::function<bool()> condition, Phase phase) {
  while (out.IsActive()) {
    const int64_t after = Time::frameCount();
    co_await WaitUntilTimeless(
        [&out, &condition, after] { return !out.IsActive() || (Time::frameCount() > after && condition()); }, phase);
    if (out.IsActive()) Guarded(nullptr, [&] { out.Next({}); });
  }
}

Task<> SendEveryPeriod(Observer<int64_t> out, Clock clock, float firstDelay, float period) {
  for (int64_t count = 0; out.IsActive(); ++count) {
    co_await WaitOn(clock, count == 0 ? firstDelay : period, out.subscription);
    Guarded(nullptr, [&] { out.Next(count); });
  }
}

}  // namespace

Observable<> EveryFrame(Phase phase) {
  return Observable<>([phase](Observer<Unit> out) { Detach(SendEveryFrame(std::move(out), phase)); });
}

Observable<> EveryFrameOf(Ref<Component> component, Phase phase) {
  const auto isActive = [component] { return component->sceneObject().activeInHierarchy(); };
  return EveryFrame(phase).Where(isActive).TakeUntil(DestructionOf(component));
}

Observable<> EveryFrameOfWhere(Ref<Component> component, std::function<bool()> condition, Phase phase) {
  const auto holds = [component, condition = std::move(condition)] {
    return component->sceneObject().activeInHierarchy() && condition();
  };
  return Observable<>([holds, phase](Observer<Unit> out) { Detach(SendEveryFrameWhere(std::move(out), holds, phase)); })
      .TakeUntil(DestructionOf(component));
}

Observable<> DestructionOf(Ref<Component> component) {
  return Observable<>([component](Observer<Unit> out) {
    const auto send = [out] {
      out.Next({});
      out.Complete();
    };
    if (!component || component->isDestroyed()) return send();
    component->destroyed().Add(send, out.subscription);
  });
}

Observable<> Timer(float seconds, Clock clock) {
  return Interval(seconds, clock).First().Select([] { return Unit(); });
}

Observable<int64_t> Interval(float period, Clock clock, std::optional<float> firstDelay) {
  return Observable<int64_t>([=](Observer<int64_t> out) {
    Detach(SendEveryPeriod(std::move(out), clock, firstDelay.value_or(period), period));
  });
}

}  // namespace jorvel
