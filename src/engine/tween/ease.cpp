/*
 * Computes eased progress from a time. EvaluateEase settles the two ends itself, then picks a
 * formula: the "in" function of a family as it is, or that function wrapped in Out or InOut. The
 * formulas can therefore count on a time strictly between 0 and 1 and need not hit the ends
 * exactly.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace jorvel {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// This and the periods below are passed as template arguments by reference, so they must stay
// objects with static storage.
constexpr float kOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
// An in-out curve plays each half in half the time; these keep its swing as large as that of the plain curves.
constexpr float kInOutOvershoot = kOvershoot * 1.525f;
constexpr float kInOutElasticPeriod = kElasticPeriod * 1.5f;

// Each family is given by its "in" curve; the other two are mirrored from it.
float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return Quad(Quad(t)); }
float Quint(float t) { return Quart(t) * t; }
// At 0 this would give 2^-10, about 0.001, not 0; the check at the top of EvaluateEase hides that
// small step.
float Expo(float t) { return std::exp2(10 * (t - 1)); }
float Circ(float t) { return 1 - std::sqrt(1 - t * t); }

template <const float& Overshoot>
float Back(float t) {
  // Below zero until t reaches Overshoot / (Overshoot + 1), about 0.63 for kOvershoot: at 0.5 it
  // gives about -0.088. At 1 it is exactly 1 for any overshoot.
  return t * t * ((Overshoot + 1) * t - Overshoot);
}

template <const float& Period>
float Elastic(float t) {
  // The cosine is 1 at t = 1, so the swing ends on its peak, while Expo keeps it small near the
  // start.
  return Expo(t) * std::cos((t - 1) * 2 * kPi / Period);
}

// Four parabolas, each a quarter as high as the one after it.
float Bounce(float t) {
  // Runs backwards from 2.75 at t = 0 to 0 at t = 1. For t = 0.5, x is 1.375 and the result 0.25 -
  // 0.125 * 0.125 = 0.234375. Neighbouring parabolas both reach 0 at the limits 1, 2 and 2.5, so
  // the curve has no gaps.
  const float x = (1 - t) * 2.75f;
  if (x < 1) return 1 - Quad(x);
  if (x < 2) return 0.25f - Quad(x - 1.5f);
  if (x < 2.5f) return 0.0625f - Quad(x - 2.25f);
  return 0.015625f - Quad(x - 2.625f);
}

template <float (&In)(float)>
float Out(float t) {
  // Turns the curve by half a turn: for Quad, 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
  return 1 - In(1 - t);
}

template <float (&In)(float)>
float InOut(float t) {
  // Both halves give 0.5 in the middle, provided In(1) is 1. For Quad, 0.25 gives 0.125 and 0.75
  // gives 0.875.
  return t < 0.5f ? In(2 * t) / 2 : 1 - In(2 - 2 * t) / 2;
}

}  // namespace

float EvaluateEase(Ease ease, float time) {
  if (time <= 0) return 0;
  if (time >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return time;
    case Ease::InSine: return Sine(time);
    case Ease::OutSine: return Out<Sine>(time);
    case Ease::InOutSine: return InOut<Sine>(time);
    case Ease::InQuad: return Quad(time);
    case Ease::OutQuad: return Out<Quad>(time);
    case Ease::InOutQuad: return InOut<Quad>(time);
    case Ease::InCubic: return Cubic(time);
    case Ease::OutCubic: return Out<Cubic>(time);
    case Ease::InOutCubic: return InOut<Cubic>(time);
    case Ease::InQuart: return Quart(time);
    case Ease::OutQuart: return Out<Quart>(time);
    case Ease::InOutQuart: return InOut<Quart>(time);
    case Ease::InQuint: return Quint(time);
    case Ease::OutQuint: return Out<Quint>(time);
    case Ease::InOutQuint: return InOut<Quint>(time);
    case Ease::InExpo: return Expo(time);
    case Ease::OutExpo: return Out<Expo>(time);
    case Ease::InOutExpo: return InOut<Expo>(time);
    case Ease::InCirc: return Circ(time);
    case Ease::OutCirc: return Out<Circ>(time);
    case Ease::InOutCirc: return InOut<Circ>(time);
    case Ease::InElastic: return Elastic<kElasticPeriod>(time);
    case Ease::OutElastic: return Out<Elastic<kElasticPeriod>>(time);
    case Ease::InOutElastic: return InOut<Elastic<kInOutElasticPeriod>>(time);
    case Ease::InBack: return Back<kOvershoot>(time);
    case Ease::OutBack: return Out<Back<kOvershoot>>(time);
    case Ease::InOutBack: return InOut<Back<kInOutOvershoot>>(time);
    case Ease::InBounce: return Bounce(time);
    case Ease::OutBounce: return Out<Bounce>(time);
    case Ease::InOutBounce: return InOut<Bounce>(time);
    // Leaves the switch for the final 0; the jump to 1 comes from the check for time 1 above.
    case Ease::Step: break;
  }
  return 0;
}

}  // namespace jorvel
