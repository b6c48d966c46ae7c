#pragma once
// Easing curves for tweens: how far along its change a tween is at a point of its duration.
#include <cstdint>

namespace hc {

enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The eased fraction for the time fraction t. Exactly 0 at t <= 0 and exactly 1 at t >= 1 (also for curves that
// overshoot in between, such as Back and Elastic), so a tween lands on its end value without drift. NaN reads as 0.
float Evaluate(Ease ease, float t);

}  // namespace hc
