// Easing by hand, for screens that move a value without a tween. `s` is the start value, `e` the end value and `t01`
// the time from 0 to 1; every curve gives exactly `s` up to time 0 and exactly `e` from time 1 on.
#pragma once

#include <concepts>

#include "engine/async/cancellation.h"
#include "engine/async/observable.h"
#include "engine/base/math.h"
#include "engine/tween/ease.h"

namespace jorvel::EaseUtil {

// Content stores these numbers. "Sinus" is another name for the sine curves.
enum class Ease {
  // clang-format off
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSinus, OutSinus, InOutSinus,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  // clang-format on
};

// The second form lets one setting serve both a tween and a hand-made motion.
// A kind that has no curve here (elastic, bounce, an unknown number) stays at `s` until the time is up.
float Easing(Ease ease, float s, float e, float t01);
float Easing(jorvel::Ease ease, float s, float e, float t01);

// Swaps in and out; a kind without an opposite here comes back as it is.
Ease Reverse(Ease ease);
jorvel::Ease Reverse(jorvel::Ease ease);

// Each subscription plays the curve anew: `s` at once, a value every frame for `seconds`, then `e` and completion.
// Cancelling the token stops it without a completion. Ending the subscription only stops the listening.
Observable<float> EaseAsync(Ease ease, float s, float e, float seconds, bool ignoreTimeScale,
                            CancellationToken token = {});
Observable<float> EaseAsync(jorvel::Ease ease, float s, float e, float seconds, bool ignoreTimeScale,
                            CancellationToken token = {});

// For doubles and vectors as well as floats.
template <class T>
  requires(!std::integral<T>)
T Linear(const T& s, const T& e, float t01) {
  return t01 <= 0 ? s : t01 >= 1 ? e : LerpUnclamped(s, e, t01);
}
inline float Linear(float s, float e, float t01) { return Linear<float>(s, e, t01); }

// Each curve by name: `OutQuad(s, e, t01)`.
struct NamedCurve {
  Ease ease;

  float operator()(float s, float e, float t01) const { return Easing(ease, s, e, t01); }
};

inline constexpr NamedCurve InSine{Ease::InSine}, OutSine{Ease::OutSine}, InOutSine{Ease::InOutSine};
inline constexpr NamedCurve InQuad{Ease::InQuad}, OutQuad{Ease::OutQuad}, InOutQuad{Ease::InOutQuad};
inline constexpr NamedCurve InCubic{Ease::InCubic}, OutCubic{Ease::OutCubic}, InOutCubic{Ease::InOutCubic};
inline constexpr NamedCurve InQuart{Ease::InQuart}, OutQuart{Ease::OutQuart}, InOutQuart{Ease::InOutQuart};
inline constexpr NamedCurve InQuint{Ease::InQuint}, OutQuint{Ease::OutQuint}, InOutQuint{Ease::InOutQuint};
inline constexpr NamedCurve InSinus{Ease::InSinus}, OutSinus{Ease::OutSinus}, InOutSinus{Ease::InOutSinus};
inline constexpr NamedCurve InExpo{Ease::InExpo}, OutExpo{Ease::OutExpo}, InOutExpo{Ease::InOutExpo};
inline constexpr NamedCurve InCirc{Ease::InCirc}, OutCirc{Ease::OutCirc}, InOutCirc{Ease::InOutCirc};
inline constexpr NamedCurve InBack{Ease::InBack}, OutBack{Ease::OutBack}, InOutBack{Ease::InOutBack};

}  // namespace jorvel::EaseUtil
