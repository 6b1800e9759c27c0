/*
 * Checks curve evaluation against values worked out by hand: cubic segments, straight ones, held
 * ends and times that are not finite. Curves are built either from full keys, written as time,
 * value, in tangent and out tangent, or through FromLooseKeys, which gives a key without tangents
 * the slopes of the chords beside it.
 */
#include "platform/time/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using platform::AnimationCurve;
using Loose = platform::AnimationCurve::LooseKey;

namespace {

struct Sample {
  float time;
  float value;
};

// The name and time go into the failure message, as one test may sample several curves.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples,
                   const char* name) {
  for (const Sample& s : samples)
    EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-6f) << name << " at t=" << s.time;
}

TEST(AnimationCurve, HermiteSegmentsFollowTheirTangentsScaledByTheSegmentLength) {
  // Flat tangents: the smooth step 3s^2 - 2s^3.
  ExpectSamples(AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}}),
                {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}, "flat");
  // Tangents equal to the chord's slope give the straight line.
  ExpectSamples(AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}), {{0.25f, 0.25f}, {0.6f, 0.6f}},
                "chord");
  // A two-second segment: the out tangent 2 counts d * 2 = 4, so mid-way is 0.5 + 0.5.
  ExpectSamples(AnimationCurve({{0, 0, 0, 2}, {2, 1, 0, 0}}), {{1, 1}}, "long segment");
}

TEST(AnimationCurve, KeysWithoutTangentsGiveStraightSegments) {
  const AnimationCurve curve =
      AnimationCurve::FromLooseKeys({Loose{0, 0}, Loose{1, 2}, Loose{3, 0}});
  ExpectSamples(curve, {{0.5f, 1}, {1, 2}, {2, 1}, {2.5f, 0.5f}}, "loose");
  // The chords give the slopes: (2 - 0) / (1 - 0) = 2 coming in and (0 - 2) / (3 - 1) = -1 going
  // out, so the two tangents of one key may differ.
  EXPECT_EQ(curve[1].inTangent, 2);
  EXPECT_EQ(curve[1].outTangent, -1);
}

TEST(AnimationCurve, KeyWithTangentsKeepsThemBesideKeysWithout) {
  const AnimationCurve curve =
      AnimationCurve::FromLooseKeys({Loose{0, 0}, Loose{1, 1, true, 0, 0}, Loose{2, 3}});
  // The middle key keeps its explicit zeros, while its neighbours still take the chord slopes
  // towards it: (1 - 0) / 1 = 1 and (3 - 1) / 1 = 2.
  EXPECT_EQ(curve[1].inTangent, 0);
  EXPECT_EQ(curve[0].outTangent, 1);
  EXPECT_EQ(curve[2].inTangent, 2);
  // First segment, out0 = 1 and in1 = 0, at s = 0.5: (s^3 - 2s^2 + s) + (3s^2 - 2s^3) = 0.625.
  ExpectSamples(curve, {{0.5f, 0.625f}}, "mixed");
}

TEST(AnimationCurve, HoldsTheEndValuesOutsideItsKeys) {
  const AnimationCurve curve = AnimationCurve::FromLooseKeys({Loose{1, 5}, Loose{2, 7}});
  ExpectSamples(curve, {{-3, 5}, {1, 5}, {2, 7}, {9, 7}}, "clamped");
  // Without keys the curve reads 0; with a single key it reads that key's value, here 3, even
  // before the key's time.
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_EQ(AnimationCurve({{4, 3, 0, 0}}).Evaluate(0), 3);
}

// NaN compares false with every number, so a key search that relies on comparisons alone could run
// off the end. NaN of either sign must read the first key, and an infinity the end on its own
// side.
TEST(AnimationCurve, ANaNOrInfiniteTimeReadsAnEndKeyNeverBeyondTheKeys) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve curve = AnimationCurve::FromLooseKeys({Loose{0, 5}, Loose{1, 7}});
  // A turn of no length reads its curve at 0/0 and 1/0.
  ExpectSamples(curve, {{nan, 5}, {-nan, 5}, {inf, 7}, {-inf, 5}}, "not finite");
  EXPECT_EQ(AnimationCurve({{4, 3, 0, 0}}).Evaluate(nan), 3);
  EXPECT_EQ(AnimationCurve().Evaluate(nan), 0);
}

TEST(AnimationCurve, KeysAreReadByIndexAndAnIndexOutsideThrowsOutOfRange) {
  const AnimationCurve curve({{0, 1, 0, 0}, {0.5f, 2, 0, 0}});
  EXPECT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve[1].time, 0.5f);
  EXPECT_EQ(curve[1].value, 2);
  // With two keys, 2 is the first index past the end.
  EXPECT_THROW(curve[2], std::out_of_range);
  EXPECT_THROW(curve[-1], std::out_of_range);
}

}  // namespace
