/*
 * Presses and lifts a pointer over a button on two separate frames, then checks that the
 * configured response was raised once, on the press.
 */
#include "game/ui/PointerDownButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Pointer.h"
#include "support/SceneHarness.h"

namespace {

using Kind = platform::PointerEvent::Kind;

TEST(PointerDownButtonTest, ActsOnTheTouchAndNotOnTheLift) {
  const struct {
    const char* responses;
    std::vector<std::string> lines;
  } cases[] = {
      {R"([{"asset": "Tapped", "call": "Raise"}])", {"1 raise Tapped"}},
      {"[]", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.responses);
    SceneHarness world;
    world.Assets(R"({"Tapped": {"type": "VoidEvent"}})");
    world.Scene("Level", std::string(R"({"objects": [{"name": "Tap", "components": [
      {"type": "UIRect"}, {"type": "PointerDownButton", "_onPointerDown": )") +
                             c.responses + "}]}]}");
    world.Start("Level");
    // The press and the lift get a frame each, so the frame number that opens a trace line tells
    // them apart: a response to the touch reads 1, one to the lift would read 2.
    world.GetEngine().QueuePointer({Kind::Down, 0.5f, 0.5f, 0});
    world.RunFrames(1);
    world.GetEngine().QueuePointer({Kind::Up, 0.5f, 0.5f, 0});
    world.RunFrames(1);
    // Other trace lines are dropped, and an empty response list must leave nothing here.
    std::vector<std::string> raised;
    for (const auto& line : world.Lines())
      if (line.find(" raise ") != std::string::npos) raised.push_back(line);
    EXPECT_EQ(raised, c.lines);
  }
}

}  // namespace
