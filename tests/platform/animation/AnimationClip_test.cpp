/*
 * Feeds one malformed animation curve at a time to the data loader and checks the error it raises.
 * Each case writes a small data directory with its curve spliced into the clip "Wobble", and
 * loading that must throw a DataError. The message must contain both the case's quoted text and
 * the word "curves".
 */
#include "platform/animation/AnimationClip.h"

#include <gtest/gtest.h>

#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"
#include "support/TestSupport.h"

namespace {

struct BadClip {
  const char* curve;
  // Text the error message must contain, such as the bad property name or the path of the faulty
  // key.
  const char* quoted;
};
// GoogleTest finds this by argument-dependent lookup and prints the curve in place of the struct's
// raw bytes.
void PrintTo(const BadClip& c, std::ostream* os) {
  *os << c.curve;
}

class AnimationClipData : public ::testing::TestWithParam<BadClip> {};

TEST_P(AnimationClipData, BadCurveIsADataErrorQuotingTheFault) {
  testsupport::DataDir data;
  data.Game(R"({"boot": "Test"})")
      .Assets("clips", std::string(R"({"Wobble": {"type": "AnimationClip", "curves": [)") +
                           GetParam().curve + "]}}")
      .Scene("Test", "[]");
  try {
    platform::DataCatalog::Load(data.Path());
    FAIL() << "no data error";
  } catch (const platform::DataError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(GetParam().quoted), std::string::npos) << what;
    EXPECT_NE(what.find("curves"), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationClipData,
    ::testing::Values(BadClip{R"({"property": "localSize.y", "keys": [[0, 1]]})", "localSize.y"},
                      BadClip{R"({"property": "localScale.w", "keys": [[0, 1]]})", "localScale.w"},
                      BadClip{R"({"property": "localScale.x"})", "\"keys\""},
                      BadClip{R"({"property": "localScale.x", "keys": [[0, 1]], "ease": 1})",
                              "ease"},
                      // The key itself, in the curve's own list of keys.
                      BadClip{R"({"property": "localScale.x", "keys": [[1, 1], [0, 2]]})",
                              "/Wobble/curves/0/keys/1: keys must be in time order"}),
    testsupport::NamedBy<&BadClip::curve>());

}  // namespace
