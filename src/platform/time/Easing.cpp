/*
 * Maps a linear fraction to an eased one by stateless formulas that, rounding aside, all give 0 at
 * 0 and 1 at 1.
 */
#include "platform/time/Easing.h"

#include <cmath>

#include "platform/base/Math.h"

namespace platform {

float Evaluate(Ease ease, float x) {
  switch (ease) {
    case Ease::Linear:
      return x;
    case Ease::InOutSine:
      return -(std::cos(kPi * x) - 1.0f) / 2.0f;
    case Ease::InOutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c2 = c1 * 1.525f;
      // Both halves give 0.5 at x = 0.5, so the curve has no jump there.
      if (x < 0.5f) {
        const float t = 2.0f * x;
        return (t * t * ((c2 + 1.0f) * t - c2)) / 2.0f;
      }
      const float t = 2.0f * x - 2.0f;
      return (t * t * ((c2 + 1.0f) * t + c2) + 2.0f) / 2.0f;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      const float t = x - 1.0f;
      // At x = 0.5 this is already about 1.09, past the end it settles back to.
      return 1.0f + (c1 + 1.0f) * t * t * t + c1 * t * t;
    }
  }
  return x;
}

}  // namespace platform
