/*
 * Evaluates easing curves and plays them over time. The local enum is first translated into the
 * engine's, so both forms of each function end in the same code. Translation and reversal are
 * plain arithmetic on the enum numbers, so they depend on the order of the members in both enums.
 * A played curve takes its values from the same evaluation as a single call, one per frame.
 */
#include "game/core/values/ease_util.h"

#include <algorithm>

#include "engine/scene/time.h"

namespace jorvel::EaseUtil {
namespace {

using Standard = jorvel::Ease;

// A family's in, out and in-out kinds follow each other in that order, in both enums.
constexpr int kFormsPerFamily = 3;
// Indexed by the local enum's family, in its order. The sixth entry is the second name for the
// sine curves.
constexpr Standard kFamilies[] = {Standard::InSine,  Standard::InQuad,  Standard::InCubic,
                                  Standard::InQuart, Standard::InQuint, Standard::InSine,
                                  Standard::InExpo,  Standard::InCirc,  Standard::InBack};

bool IsInFamily(Ease ease) { return ease >= Ease::InSine && ease <= Ease::InOutBack; }

bool IsInFamily(Standard ease) {
  // Two ranges, because the kinds numbered between them have no curve here.
  return (ease >= Standard::InSine && ease <= Standard::InOutCirc) ||
         (ease >= Standard::InBack && ease <= Standard::InOutBack);
}

// 0 for in, 1 for out and 2 for in-out.
int FormOf(auto ease) { return (static_cast<int>(ease) - 1) % kFormsPerFamily; }

Standard ToStandard(Ease ease) {
  // A number outside the families becomes a step, which the evaluation holds at the start value
  // until time 1.
  if (!IsInFamily(ease)) return ease == Ease::Linear ? Standard::Linear : Standard::Step;
  // `OutCubic` is 8: (8 - 1) / 3 = 2 picks the cubic family, and the remainder 1 its out form.
  const Standard family = kFamilies[(static_cast<int>(ease) - 1) / kFormsPerFamily];
  return static_cast<Standard>(static_cast<int>(family) + FormOf(ease));
}

template <class Kind>
Kind Opposite(Kind ease) {
  // In moves one up, out one down, and in-out stays. This needs the in kind of every family to be
  // one more than a multiple of three, in both enums.
  constexpr int kToOpposite[kFormsPerFamily] = {1, -1, 0};
  return IsInFamily(ease) ? static_cast<Kind>(static_cast<int>(ease) + kToOpposite[FormOf(ease)]) : ease;
}

// The arguments are taken by value because the coroutine runs on after the subscribing call has
// returned.
Task<> Play(Observer<float> out, Standard ease, float s, float e, float seconds, bool ignoreTimeScale) {
  float elapsed = 0;
  do {
    out.Next(seconds > 0 ? Easing(ease, s, e, elapsed / seconds) : e);
    co_await NextFrame();
    elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  } while (seconds > 0 && elapsed <= seconds);
  // The loop can end past the time, so the end value is sent here: 0.1 seconds at 0.04 a frame
  // gives times 0, 0.4 and 0.8, then this. With no duration, the end value is sent twice, a frame
  // apart.
  out.Next(e);
  out.Complete();
}

}  // namespace

float Easing(Ease ease, float s, float e, float t01) { return Easing(ToStandard(ease), s, e, t01); }

float Easing(Standard ease, float s, float e, float t01) {
  if (t01 >= 1) return e;
  const bool hasCurve = ease == Standard::Linear || IsInFamily(ease);
  // The unclamped blend lets the back curves swing outside the range from `s` to `e`. A NaN time
  // gives `s`.
  return t01 > 0 && hasCurve ? LerpUnclamped(s, e, EvaluateEase(ease, t01)) : s;
}

Ease Reverse(Ease ease) { return Opposite(ease); }

Standard Reverse(Standard ease) { return Opposite(ease); }

Observable<float> EaseAsync(Ease ease, float s, float e, float seconds, bool ignoreTimeScale, CancellationToken token) {
  return EaseAsync(ToStandard(ease), s, e, seconds, ignoreTimeScale, token);
}

Observable<float> EaseAsync(Standard ease, float s, float e, float seconds, bool ignoreTimeScale,
                            CancellationToken token) {
  return Observable<float>([=](Observer<float> out) {
    Detach(WithCancellation(token, Play(std::move(out), ease, s, e, seconds, ignoreTimeScale)));
  });
}

}  // namespace jorvel::EaseUtil
