/*
 * Draws thousands of touches from seeded hands and compares their mean and standard deviation with
 * the skill that made them. Reaction delays come in whole frames and are never negative, while
 * hold and aim errors come in seconds and may fall on either side of zero. The fixed seeds make
 * each run draw the same values, so the statistical tolerances do not pass one time and fail the
 * next.
 */
#include "app/autoplay/Hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using app::autoplay::Hand;
using app::autoplay::HandSkill;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Takes the hand by value, so the draws advance a copy and the caller's hand stays where it was.
std::vector<long> Draws(Hand hand, int n) {
  std::vector<long> out;
  for (int i = 0; i < n; ++i) out.push_back(hand.DelayFrames(kDt));
  return out;
}

TEST(Hand, ThePerfectHandTouchesAtOnce) {
  Hand perfect;
  EXPECT_TRUE(perfect.IsPerfect());
  for (long d : Draws(perfect, 100)) EXPECT_EQ(d, 0);
}

TEST(Hand, WithoutSpreadEveryTouchComesTheReactionLate) {
  // 0.51 s is 30.6 frames and rounds up to 31, while 0.005 s is 0.3 of a frame and rounds down to
  // 0.
  struct Case {
    float reaction;
    long frames;
  };
  // To the nearest frame of 1/60 s.
  const Case cases[] = {{0, 0}, {0.1f, 6}, {0.2f, 12}, {0.51f, 31}, {0.005f, 0}};
  for (const Case& c : cases) {
    Hand hand(c.reaction, 0, 7);
    EXPECT_FALSE(hand.IsPerfect());
    for (long d : Draws(hand, 20)) EXPECT_EQ(d, c.frames) << "reaction " << c.reaction;
  }
}

TEST(Hand, TheSpreadScattersTouchesAboutTheReactionNeverBeforeTheMoment) {
  const std::vector<long> draws = Draws(Hand(0.2f, 0.05f, 3), 4000);
  double sum = 0, squares = 0;
  long early = 0;
  for (long d : draws) {
    EXPECT_GE(d, 0);
    sum += d;
    squares += static_cast<double>(d) * d;
    early += d < 12;
  }
  const double mean = sum / draws.size();
  const double sd = std::sqrt(squares / draws.size() - mean * mean);
  // 12 frames late give or take 3.
  EXPECT_NEAR(mean, 12, 0.3);
  EXPECT_NEAR(sd, 3, 0.3);
  EXPECT_GT(early, 1000);

  // With no reaction, half the draws would come before the moment: they come at it.
  long atOnce = 0;
  for (long d : Draws(Hand(0, 0.05f, 3), 1000)) {
    EXPECT_GE(d, 0);
    atOnce += d == 0;
  }
  // Half the draws fall below zero and are held at 0, and those under half a frame round to 0 as
  // well, so well over 400 of 1000 are expected.
  EXPECT_GT(atOnce, 400);
}

struct Spread {
  double mean = 0;
  double sd = 0;
};
template <class Draw>
Spread SpreadOf(Draw draw, int n) {
  double sum = 0, squares = 0;
  for (int i = 0; i < n; ++i) {
    const double d = draw();
    sum += d;
    squares += d * d;
  }
  const double mean = sum / n;
  // With no scatter, rounding can leave the difference a hair below zero, and its root would be
  // NaN.
  return {mean, std::sqrt(std::max(0.0, squares / n - mean * mean))};
}

TEST(Hand, ATimedHoldErrsBothWaysByAShareOfTheIntervalHeld) {
  struct Case {
    float interval;
    float weber;
    float bias;
  };
  // The spread is the Weber fraction of the interval; the bias moves every touch alike.
  const Case cases[] = {
      {0.5f, 0.1f, 0}, {1.0f, 0.1f, 0}, {2.0f, 0.1f, 0}, {1.0f, 0.05f, -0.2f}, {1.0f, 0, 0.1f}};
  for (const Case& c : cases) {
    Hand hand(HandSkill{0.2f, 0.05f, c.weber, c.bias}, 5);
    long early = 0;
    const Spread s = SpreadOf(
        [&] {
          const double e = hand.HoldError(c.interval);
          early += e < c.bias;
          return e;
        },
        4000);
    // For 2 s at 0.1 the spread is 0.2 and the tolerance 0.01; the 1e-9 leaves room for summing
    // error where the fraction is 0.
    EXPECT_NEAR(s.mean, c.bias, 0.05 * c.weber * c.interval + 1e-9) << c.interval;
    EXPECT_NEAR(s.sd, c.weber * c.interval, 0.05 * c.weber * c.interval + 1e-9) << c.interval;
    if (c.weber > 0) {
      EXPECT_NEAR(early, 2000, 150) << "as often early as late";
    }
  }
  EXPECT_EQ(Hand().HoldError(1), 0) << "the perfect hand";
}

TEST(Hand, AMomentSeenComingErrsBothWaysByTheSpreadWithNoLag) {
  Hand hand(HandSkill{0.3f, 0.04f, 0.1f, 0}, 9);
  const Spread s = SpreadOf([&] { return hand.AimError(); }, 4000);
  EXPECT_NEAR(s.mean, 0, 0.003) << "no reaction lag";
  EXPECT_NEAR(s.sd, 0.04, 0.003);
  EXPECT_EQ(Hand().AimError(), 0) << "the perfect hand";
}

TEST(Hand, TheSameSeedGivesTheSameTouchesAndAnotherSeedOthers) {
  EXPECT_EQ(Draws(Hand(0.2f, 0.08f, 42), 200), Draws(Hand(0.2f, 0.08f, 42), 200));
  EXPECT_NE(Draws(Hand(0.2f, 0.08f, 42), 200), Draws(Hand(0.2f, 0.08f, 43), 200));
  EXPECT_NE(Draws(Hand(0.2f, 0.08f, 0), 200), Draws(Hand(0.2f, 0.08f, 1), 200));
}

}  // namespace
