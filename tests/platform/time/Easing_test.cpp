#include "platform/time/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::Ease;
using platform::Evaluate;

namespace {

struct EaseCase {
  Ease ease;
  float x;
  float expected;
};

// Expected values worked out by hand from the curves' closed forms.
TEST(Easing, MatchesTheClosedFormsAtKnownPoints) {
  const EaseCase cases[] = {
      {Ease::Linear, 0, 0},
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::Linear, 1, 1},
      {Ease::InOutSine, 0, 0},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 1, 1},
      {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
      {Ease::InOutSine, 0.75f, 0.85355339f},
      {Ease::InOutBack, 0, 0},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutBack, 1, 1},
      // t = 0.5: 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2
      {Ease::InOutBack, 0.25f, -0.099681844f},
      {Ease::InOutBack, 0.75f, 1.0996818f},
      {Ease::OutBack, 0, 0},
      {Ease::OutBack, 1, 1},
      // t = -0.5: 1 + 2.70158 * -0.125 + 1.70158 * 0.25, past the end before it settles
      {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.x), c.expected, 1e-6f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.x;
}

TEST(Easing, InOutBackOvershootsBelowZeroAndAboveOne) {
  float lowest = 0, highest = 1;
  // Steps of 0.01 pass through x = 0.25, where the curve is already near -0.0997, so the bound of
  // -0.09 has a little room.
  for (int i = 0; i <= 100; ++i) {
    const float v = Evaluate(Ease::InOutBack, static_cast<float>(i) / 100);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_LT(lowest, -0.09f);
  EXPECT_GT(highest, 1.09f);
}

TEST(Easing, IsComputedInThirtyTwoBitFloats) {
  // The sine form with a float pi, as the game's tweens write it.
  const float x = 0.3f;
  const float expected = -(std::cos(3.14159265358979323846f * x) - 1.0f) / 2.0f;
  // Equality is exact on purpose: a result worked out in double and then rounded could differ in
  // its last bit.
  EXPECT_EQ(Evaluate(Ease::InOutSine, x), expected);
}

}  // namespace
