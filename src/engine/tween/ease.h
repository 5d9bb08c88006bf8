// The standard easing curves: each maps a time from 0 to 1 to a progress that starts at 0 and ends at 1.
#pragma once

namespace jorvel {

enum class Ease {
  // clang-format off
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // clang-format on
  Step,  // Stays at 0 until the time is up.
};

// Exactly 0 up to time 0 and exactly 1 from time 1 on. The Back and Elastic curves leave that range in between.
float EvaluateEase(Ease ease, float time);

}  // namespace jorvel
