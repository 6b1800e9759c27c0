/*
 * Checks that touches on a screen element raise a start event when a finger goes down and a stop
 * event when it lifts. The tests queue pointer events, play frames and compare the raise lines,
 * which begin with the frame number.
 */
#include "game/ui/InputHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Pointer.h"
#include "support/SceneHarness.h"

namespace {

using Kind = platform::PointerEvent::Kind;

// A touch area over the lower half of the screen.
class InputHandlerTest : public ::testing::Test {
 protected:
  // Screen y grows downwards here, so the anchors from 0.5 to 1 cover the lower half.
  void SetUp() override {
    world.Assets(R"({"SpinStart": {"type": "VoidEvent"}, "SpinStop": {"type": "VoidEvent"}})");
    world.Scene("Level", R"({"objects": [{"name": "Touch", "components": [
      {"type": "UIRect", "anchorMin": [0, 0.5], "anchorMax": [1, 1]},
      {"type": "InputHandler", "_onSpinStart": "SpinStart", "_onSpinStop": "SpinStop"}]}]})");
    world.Start("Level");
  }
  // Only queues the event; it is handled in the next frame played. Positions are shares of the
  // screen.
  void Pointer(Kind kind, float y, int pointer = 0) {
    world.GetEngine().QueuePointer({kind, 0.5f, y, pointer});
  }
  // Takes the lines out of the capture, so a second call returns only what was raised since.
  std::vector<std::string> Raised() {
    std::vector<std::string> out;
    for (const auto& line : world.TakeLines())
      if (line.find(" raise ") != std::string::npos) out.push_back(line);
    return out;
  }

  SceneHarness world;
};

TEST_F(InputHandlerTest, ATouchRaisesStartOnceAndItsLiftStopOnceWhereverItEnds) {
  Pointer(Kind::Down, 0.75f);
  world.RunFrames(1);
  world.RunFrames(5);       // the finger stays down; nothing is polled
  Pointer(Kind::Up, 0.1f);  // lifted outside the element: the up still goes to it
  world.RunFrames(1);
  EXPECT_EQ(Raised(), (std::vector<std::string>{"1 raise SpinStart", "7 raise SpinStop"}));
}

// Starts and stops are not merged: two fingers landing in frame 1 give two starts, and each lift
// gives its own stop.
TEST_F(InputHandlerTest, EveryFingerRaisesUnpaired) {
  Pointer(Kind::Down, 0.6f, 0);
  Pointer(Kind::Down, 0.9f, 1);
  world.RunFrames(1);
  Pointer(Kind::Up, 0.9f, 1);
  world.RunFrames(1);
  Pointer(Kind::Up, 0.6f, 0);
  world.RunFrames(1);
  EXPECT_EQ(Raised(), (std::vector<std::string>{"1 raise SpinStart", "1 raise SpinStart",
                                                "2 raise SpinStop", "3 raise SpinStop"}));
}

TEST_F(InputHandlerTest, ATouchOutsideTheElementRaisesNothing) {
  Pointer(Kind::Down, 0.25f);
  world.RunFrames(1);
  // This lift is inside the element, but its touch began outside, so no stop follows.
  Pointer(Kind::Up, 0.75f);
  world.RunFrames(1);
  EXPECT_EQ(Raised(), std::vector<std::string>{});
}

}  // namespace
