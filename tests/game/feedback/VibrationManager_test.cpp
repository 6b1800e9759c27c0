/*
 * Tests the mapping from game outcomes to haptic patterns and the timing of a continuous
 * vibration. Two records are used: an installed output stores each request with its flags, and the
 * engine's capture holds lines of frame and pattern, such as "1 soft". The fixture steps one frame
 * before clearing the capture, so frame 1 is the starting point of every timeline here. The
 * continuous vibration runs on game time, so pausing holds it.
 */
#include "game/feedback/VibrationManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Haptics.h"
#include "support/TestSupport.h"

using platform::HapticPattern;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

struct Request {
  HapticPattern pattern;
  bool fallBack;
  bool controllers;
  // Lets whole lists of requests be compared, so a missing or extra request fails as well as a
  // wrong flag.
  friend bool operator==(const Request&, const Request&) = default;
};

// Stores requests in a list owned by the fixture, which has to outlive this object because only a
// reference is kept.
class RecordingHaptics : public platform::HapticsOutput {
 public:
  explicit RecordingHaptics(std::vector<Request>& out) : out_(out) {}
  void Play(HapticPattern p, bool fallBack, bool controllers) override {
    out_.push_back({p, fallBack, controllers});
  }

 private:
  std::vector<Request>& out_;
};

// One vibration manager with a 0.25 s interval, stepped in frames of 0.125 s.
class VibrationManagerTest : public ::testing::Test {
 protected:
  VibrationManagerTest() {
    data_.Game(R"({"boot": "Feel"})").Scene("Feel", R"([{"name": "Haptics", "components": [
          {"type": "VibrationManager", "_vibrationInterval": 0.25}]}])");
    engine_.emplace(data_, "Feel");
    engine_->RunFrames(1);
    platform::Haptics::Install(std::make_unique<RecordingHaptics>(requests_));
    engine_->Capture().Clear();
  }
  // The installed output outlives a single test unless it is removed. Doing so in the destructor
  // body takes it out before the list it writes to is destroyed.
  ~VibrationManagerTest() override { platform::Haptics::Install(nullptr); }

  VibrationManager& Manager() {
    return *engine_->Object("Haptics").GetComponent<VibrationManager>();
  }
  std::vector<std::string> Haptics() { return engine_->Capture().Lines("haptic"); }
  void Run(int frames) { engine_->RunFrames(frames, 0.125f); }

  DataDir data_;
  std::optional<TestEngine> engine_;
  std::vector<Request> requests_;
};

TEST_F(VibrationManagerTest, EachOperationPlaysItsPatternWithItsFlags) {
  struct Case {
    const char* name;
    std::function<void(VibrationManager&)> call;
    Request expected;
  };
  // PlayFailureVibration reads its flag the other way round: false gives the success pattern.
  // Success is also the only pattern here that asks for the fallback.
  const std::vector<Case> cases = {
      {"VibrateSuccess", [](auto& m) { m.VibrateSuccess(); }, {HapticPattern::Success, true, true}},
      {"VibrateFailure",
       [](auto& m) { m.VibrateFailure(); },
       {HapticPattern::Failure, false, true}},
      {"VibrateLight", [](auto& m) { m.VibrateLight(); }, {HapticPattern::Soft, false, true}},
      {"PlaySuccessVibration(true)",
       [](auto& m) { m.PlaySuccessVibration(true); },
       {HapticPattern::Success, true, true}},
      {"PlaySuccessVibration(false)",
       [](auto& m) { m.PlaySuccessVibration(false); },
       {HapticPattern::Failure, false, true}},
      {"PlayFailureVibration(true)",
       [](auto& m) { m.PlayFailureVibration(true); },
       {HapticPattern::Failure, false, true}},
      {"PlayFailureVibration(false)",
       [](auto& m) { m.PlayFailureVibration(false); },
       {HapticPattern::Success, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has to see its own request alone, as the manager and the list are shared by all of
    // them.
    requests_.clear();
    c.call(Manager());
    EXPECT_EQ(requests_, std::vector<Request>{c.expected});
  }
}

TEST_F(VibrationManagerTest, ContinuousVibrationIsASoftImpactEachInterval) {
  Manager().StartContinousVibration();
  EXPECT_EQ(Haptics(), std::vector<std::string>{"1 soft"}) << "the first impact at once";
  // Four frames of 0.125 s are two intervals, giving impacts in frames 3 and 5.
  Run(4);
  EXPECT_EQ(Haptics(), (std::vector<std::string>{"1 soft", "3 soft", "5 soft"}));
  Manager().StopContinousVibration();
  // A vibration still running would add impacts in frames 7 and 9.
  Run(4);
  EXPECT_EQ(Haptics().size(), 3u);
}

TEST_F(VibrationManagerTest, StartingTwiceLeavesOneVibration) {
  Manager().StartContinousVibration();
  Manager().StartContinousVibration();
  EXPECT_EQ(Haptics().size(), 2u) << "an impact at each start";
  // If both vibrations ran on, frames 3 and 5 would each show two impacts.
  Run(4);
  EXPECT_EQ(Haptics(), (std::vector<std::string>{"1 soft", "1 soft", "3 soft", "5 soft"}));
}

TEST_F(VibrationManagerTest, StoppingWhenNothingRunsDoesNothing) {
  // Covers a stop before any start, a second stop in a row and switching off when already off; the
  // single start accounts for the one impact.
  Manager().StopContinousVibration();
  Manager().StartContinousVibration();
  Manager().StopContinousVibration();
  Manager().StopContinousVibration();
  Manager().ToggleVibration(false);
  Run(4);
  EXPECT_EQ(Haptics(), std::vector<std::string>{"1 soft"});
}

TEST_F(VibrationManagerTest, ToggleOnAndOffInOneFramePlaysOneImpact) {
  Manager().ToggleVibration(true);
  Manager().ToggleVibration(false);
  // Six frames span three intervals, enough to reveal a vibration that survived the switch-off.
  Run(6);
  EXPECT_EQ(Haptics(), std::vector<std::string>{"1 soft"});
}

TEST_F(VibrationManagerTest, PauseHoldsTheVibrationAfterItsPresentImpact) {
  Manager().StartContinousVibration();
  engine_->Get().SetTimeScale(0);
  // Eight frames would be a full second, or four intervals, if game time were moving.
  Run(8);
  EXPECT_EQ(Haptics().size(), 1u);
  engine_->Get().SetTimeScale(1);
  // None of the interval had passed before the pause, so it takes the whole 0.25 s, two frames, to
  // reach the next impact.
  Run(2);
  EXPECT_EQ(Haptics().size(), 2u);
}

}  // namespace
