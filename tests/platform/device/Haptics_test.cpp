/*
 * Plays haptic patterns and checks the two places they can go: the trace, by pattern name, and an
 * installed back end, here a counter.
 */
#include "platform/device/Haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"

using platform::HapticPattern;
using platform::Haptics;
using testsupport::TraceCapture;

namespace {

class CountingHaptics : public platform::HapticsOutput {
 public:
  // The count lives in the test, because the counter itself is handed over when installed.
  explicit CountingHaptics(int& plays) : plays_(plays) {}
  void Play(HapticPattern, bool, bool) override { ++plays_; }

 private:
  int& plays_;
};

TEST(HapticsTest, EveryPatternIsTracedByName) {
  TraceCapture capture;
  Haptics::Play(HapticPattern::Success, true, true);
  Haptics::Play(HapticPattern::Failure, false, true);
  Haptics::Play(HapticPattern::Soft, false, false);
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"0 haptic success", "0 haptic failure", "0 haptic soft"}));
}

TEST(HapticsTest, WithoutTracingOnlyTheBackEndFeelsIt) {
  TraceCapture capture(false);
  int plays = 0;
  Haptics::Install(std::make_unique<CountingHaptics>(plays));
  Haptics::Play(HapticPattern::Soft, false, true);
  // A null back end removes the counter, so the play after it must neither crash nor count: plays
  // stays at 1.
  Haptics::Install(nullptr);
  Haptics::Play(HapticPattern::Soft, false, true);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(plays, 1);
}

}  // namespace
