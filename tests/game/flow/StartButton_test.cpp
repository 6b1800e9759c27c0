/*
 * Checks that the start button raises its start event, then a configured list of events, and does
 * so once. Load writes both the list and the responses to the start event into the scene, which
 * lets a test call the button again from inside its own raise. The trace of raises is the evidence
 * throughout.
 */
#include "game/flow/StartButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/Errors.h"
#include "support/SceneHarness.h"

namespace {

using Lines = std::vector<std::string>;

class StartButtonTest : public ::testing::Test {
 protected:
  // Both arguments are JSON arrays: the names of the later events, and the calls that the listener
  // on Start makes.
  void Load(const std::string& eventsAfterStart, const std::string& startResponses = "[]") {
    world.Assets(R"({"Start": {"type": "VoidEvent"}, "A": {"type": "VoidEvent"},
                     "B": {"type": "VoidEvent"}})");
    world.Scene("Main", R"({"objects": [
      {"name": "Button", "components": [{"type": "StartButton", "_onStartEvent": "Start",
                                         "_eventsAfterStart": )" +
                            eventsAfterStart + R"(}]},
      {"name": "OnStart", "components": [{"type": "VoidListener", "_channel": "Start",
                                          "_responses": )" +
                            startResponses + R"(}]}]})");
    world.Start("Main");
    button = &world.Get<StartButton>("Main", "Button");
  }

  SceneHarness world;
  StartButton* button = nullptr;
};

TEST_F(StartButtonTest, RaisesTheStartChannelThenTheOthersInListOrder) {
  Load(R"(["A", "B"])");
  button->Invoke();
  EXPECT_EQ(world.LinesOf("raise"), (Lines{"raise Start", "raise A", "raise B"}));
}

TEST_F(StartButtonTest, ASecondInvokeRaisesNothing) {
  Load(R"(["A"])");
  button->Invoke();
  button->Invoke();
  EXPECT_EQ(world.LinesOf("raise"), (Lines{"raise Start", "raise A"}));
}

TEST_F(StartButtonTest, AnInvokeFromAResponseToTheStartChannelRaisesNothing) {
  // The inner Invoke arrives before A and B are raised. The button must mark itself as used before
  // its first raise, or this response would call it without end.
  Load(R"(["A", "B"])", R"([{"object": "Button", "component": "StartButton", "call": "Invoke"}])");
  button->Invoke();
  EXPECT_EQ(world.LinesOf("raise"), (Lines{"raise Start", "raise A", "raise B"}));
}

TEST_F(StartButtonTest, AnUnsetEntryStopsTheRaisingAfterTheEarlierOnes) {
  // Start and A go out, the null entry throws, and B is not reached.
  Load(R"(["A", null, "B"])");
  EXPECT_THROW(button->Invoke(), platform::NullReferenceError);
  EXPECT_EQ(world.LinesOf("raise"), (Lines{"raise Start", "raise A"}));
  // The mark outlives the failure, so a second press does not retry the remaining events.
  button->Invoke();
  EXPECT_EQ(world.LinesOf("raise").size(), 2u) << "already raised, even though it failed";
}

}  // namespace
