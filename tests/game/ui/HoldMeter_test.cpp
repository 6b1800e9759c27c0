/*
 * Tests a slider that fills while a hold lasts and shows, as two marks along it, the bands the
 * score calculator judges good and ideal. Begin sets the bar's length, empties it and places the
 * marks; frames then move the value on until End. A mark's edge is its band's time divided by the
 * bar's length, written to the rect's horizontal anchors. The fixture gives no hold length, so its
 * tests call Begin first, while the first test sets one in the data.
 */
#include "game/ui/HoldMeter.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A meter over a calculator that judges 0.25 to 0.75 s good and 0.375 to 0.5 s ideal.
class HoldMeterTest : public ::testing::Test {
 protected:
  // The slider starts at 0.3, so a Begin that failed to empty it would show.
  HoldMeterTest() {
    data_.Game(R"({"boot": "Level"})").Scene("Level", R"([
          {"name": "Score", "components": [{"type": "ScoreCalculator", "_badTime": 0.25,
             "_goodTime": 0.375, "_idealTime": 0.5, "_goodTimeAfter": 0.75}]},
          {"name": "Meter", "components": [{"type": "UIRect"}, {"type": "Slider", "value": 0.3},
             {"type": "HoldMeter", "_score": "Score", "_goodMark": "Meter/Good",
              "_idealMark": "Meter/Ideal"}], "children": [
            {"name": "Good", "components": [{"type": "UIRect"}]},
            {"name": "Ideal", "components": [{"type": "UIRect"}]}]}])");
    engine_.emplace(data_, "Level");
    Run(1);
  }
  void Run(int frames) { engine_->RunFrames(frames, 0.25f); }
  HoldMeter& Meter() { return *engine_->Object("Meter").GetComponent<HoldMeter>(); }
  platform::Slider& Bar() { return *engine_->Object("Meter").GetComponent<platform::Slider>(); }
  const platform::UIRect& Mark(const char* path) {
    return *engine_->Object(path).GetComponent<platform::UIRect>();
  }

  DataDir data_;
  std::optional<TestEngine> engine_;
};

TEST(HoldMeterFirstFrame, WithAHoldLengthTheMarksStandBeforeTheFirstHold) {
  // The start card tells the player to let go on the gold mark: it is there from the start.
  DataDir data;
  data.Game(R"({"boot": "Level"})")
      .Assets("times", R"({"MaxHold": {"type": "FloatVariable", "_value": 2}})")
      .Scene("Level", R"([
          {"name": "Score", "components": [{"type": "ScoreCalculator", "_badTime": 0.25,
             "_goodTime": 0.375, "_idealTime": 0.5, "_goodTimeAfter": 0.75}]},
          {"name": "Meter", "components": [{"type": "UIRect"}, {"type": "Slider"},
             {"type": "HoldMeter", "_score": "Score", "_goodMark": "Meter/Good",
              "_idealMark": "Meter/Ideal", "_holdLength": "MaxHold"}], "children": [
            {"name": "Good", "components": [{"type": "UIRect"}]},
            {"name": "Ideal", "components": [{"type": "UIRect"}]}]}])");
  TestEngine engine(data, "Level");
  engine.RunFrames(1, 0.25f);
  const auto& ideal = *engine.Object("Meter/Ideal").GetComponent<platform::UIRect>();
  // Over a 2 s hold the ideal band runs from 0.375 / 2 = 0.1875 to 0.5 / 2 = 0.25.
  EXPECT_EQ(ideal.anchorMin.x, 0.1875f);
  EXPECT_EQ(ideal.anchorMax.x, 0.25f);
  EXPECT_EQ(engine.Object("Meter").GetComponent<platform::Slider>()->MaxValue(), 2);
  // Placing the marks early must not start a hold.
  EXPECT_FALSE(engine.Object("Meter").GetComponent<HoldMeter>()->IsFilling());
}

TEST_F(HoldMeterTest, AHoldEmptiesTheBarAndMarksTheCalculatorsBandsAlongIt) {
  // A hold of one second makes each anchor equal to its band's time in seconds.
  Meter().Begin(1);
  EXPECT_EQ(Bar().MaxValue(), 1);
  EXPECT_EQ(Bar().Value(), 0);
  EXPECT_EQ(Mark("Meter/Good").anchorMin.x, 0.25f);
  EXPECT_EQ(Mark("Meter/Good").anchorMax.x, 0.75f);
  EXPECT_EQ(Mark("Meter/Ideal").anchorMin.x, 0.375f);
  EXPECT_EQ(Mark("Meter/Ideal").anchorMax.x, 0.5f);
}

TEST_F(HoldMeterTest, TheBarFillsWithGameTimeUntilTheHoldEndsAndStaysThere) {
  Meter().Begin(2);
  Run(3);
  EXPECT_EQ(Bar().Value(), 0.75f) << "three quarter-second frames";
  Meter().End();
  // Another second of frames must add nothing after End.
  Run(4);
  EXPECT_EQ(Bar().Value(), 0.75f);
  EXPECT_FALSE(Meter().IsFilling());
  // At time scale 0 the frames of 0.25 s bring no game time, so the bar that Begin empties has to
  // stay empty.
  engine_->Get().SetTimeScale(0);
  Meter().Begin(2);
  Run(2);
  EXPECT_EQ(Bar().Value(), 0) << "paused: the bar waits with the game";
}

TEST_F(HoldMeterTest, MarksBeyondAShortHoldStayOnTheBar) {
  // 0.75 / 0.5 = 1.5 would put the mark's edge outside the bar.
  Meter().Begin(0.5f);
  EXPECT_EQ(Mark("Meter/Good").anchorMax.x, 1) << "0.75 s of a 0.5 s hold: clamped to the end";
  // With a length of zero there would be nothing to divide the bands' times by.
  Meter().Begin(0);
  EXPECT_EQ(Bar().MaxValue(), 1) << "a hold that cannot last gets a bar of a second";
}

}  // namespace
