/*
 * Drives a goal label and its progress bar through small scenes. Init posts the goal, writing the
 * label and the bar's maximum; UpdateProgress writes the count at once while the bar glides after
 * it over frames. So the tests read the label straight after a call, but run frames before they
 * expect the bar at its new value. Two tests outside the fixture cover a view that is not yet
 * active and a view with no bar.
 */
#include "game/ui/GoalView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A goal label with its bar; the bar starts part filled, as a previous level may leave it.
class GoalViewTest : public ::testing::Test {
 protected:
  GoalViewTest() {
    data_.Game(R"({"boot": "Goal"})").Scene("Goal", R"([
          {"name": "Bar", "components": [{"type": "Slider", "maxValue": 7, "value": 2}]},
          {"name": "Goal", "components": [{"type": "Text", "text": "old"},
                                           {"type": "GoalView", "_slider": "Bar"}]}])");
    engine_.emplace(data_, "Goal");
    engine_->RunFrames(1);
  }

  GoalView& View() { return *engine_->Object("Goal").GetComponent<GoalView>(); }
  std::string Label() { return engine_->Object("Goal").GetComponent<platform::Text>()->GetText(); }
  platform::Slider& Bar() { return *engine_->Object("Bar").GetComponent<platform::Slider>(); }
  // Seconds to frames at 60 a second; the added half rounds to the nearest where the cast alone
  // would cut, so 0.05 gives 3 frames and 0.1 gives 6.
  void Run(float seconds) { engine_->RunFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  DataDir data_;
  std::optional<TestEngine> engine_;
};

TEST_F(GoalViewTest, ShowingTheViewClearsLabelAndBar) {
  EXPECT_EQ(Label(), "");
  EXPECT_EQ(Bar().Value(), 0);
}

TEST_F(GoalViewTest, InitThenProgressGlidesTheBarToTheCount) {
  View().Init(10);
  EXPECT_EQ(Label(), "0/10");
  EXPECT_EQ(Bar().MaxValue(), 10);
  EXPECT_EQ(Bar().Value(), 0) << "Init leaves the bar where it is";
  View().UpdateProgress(3);
  EXPECT_EQ(Label(), "3/10");
  Run(0.05f);
  EXPECT_NE(Bar().Value(), 0) << "on its way (swinging back first)";
  EXPECT_NE(Bar().Value(), 3);
  Run(0.1f);
  EXPECT_EQ(Bar().Value(), 3) << "there after 0.15 s";
}

TEST_F(GoalViewTest, AnUpdateDuringTheGlideMovesOnlyTheLabel) {
  View().Init(10);
  View().UpdateProgress(3);
  Run(0.05f);
  // Neither call interrupts the glide under way: the label takes the 4 while the bar keeps its
  // target of 3.
  View().Init(10);
  View().UpdateProgress(4);
  EXPECT_EQ(Label(), "4/10");
  Run(1);
  EXPECT_EQ(Bar().Value(), 3) << "settles at the earlier count until a later update";
  // The earlier glide is over by now, so this update starts one of its own.
  View().UpdateProgress(5);
  Run(0.2f);
  EXPECT_EQ(Bar().Value(), 5);
}

TEST_F(GoalViewTest, ACountPastTheGoalShowsTheGoal) {
  // A part that finishes while the level winds down is not shown as "4/3".
  View().Init(3);
  View().UpdateProgress(4);
  EXPECT_EQ(Label(), "3/3");
}

TEST_F(GoalViewTest, ProgressBeforeAnyGoalCountsOutOfZero) {
  // Without Init the goal counts as zero, and the cap at the goal does not apply, or the label
  // would read 0/0.
  View().UpdateProgress(5);
  EXPECT_EQ(Label(), "5/0");
  Run(0.2f);
  EXPECT_EQ(Bar().Value(), 5);
  EXPECT_EQ(Bar().MaxValue(), 7) << "the maximum is the data's until a goal is posted";
}

TEST(GoalViewHiddenTest, AGoalPostedBeforeTheViewIsShownFindsTheLabelAndShowsTheBar) {
  DataDir data;
  data.Game(R"({"boot": "Goal"})").Scene("Goal", R"([
          {"name": "Bar", "active": false, "components": [{"type": "Slider"}]},
          {"name": "Goal", "active": false, "components": [{"type": "Text"},
                                           {"type": "GoalView", "_slider": "Bar"}]}])");
  TestEngine engine(data, "Goal");
  // Called while the view's own object is inactive: Init has to reach the label and the bar by
  // itself, and it activates the bar.
  engine.Object("Goal").GetComponent<GoalView>()->Init(4);
  EXPECT_EQ(engine.Object("Goal").GetComponent<platform::Text>()->GetText(), "0/4");
  EXPECT_TRUE(engine.Object("Bar").IsActiveSelf());
  EXPECT_EQ(engine.Object("Bar").GetComponent<platform::Slider>()->MaxValue(), 4);
}

TEST(GoalViewHiddenTest, WithoutABarProgressIsIgnored) {
  DataDir data;
  data.Game(R"({"boot": "Goal"})")
      .Scene("Goal",
             R"([{"name": "Goal", "components": [{"type": "Text"}, {"type": "GoalView"}]}])");
  TestEngine engine(data, "Goal");
  // The label stays empty where a view with a bar would read 2/0.
  engine.Object("Goal").GetComponent<GoalView>()->UpdateProgress(2);
  EXPECT_EQ(engine.Object("Goal").GetComponent<platform::Text>()->GetText(), "");
}

}  // namespace
