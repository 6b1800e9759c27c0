/*
 * Drops small boxes to check that touching a floor makes them shrink and then vanish, while
 * touching anything else changes nothing. The two boxes and the slabs beneath them are alike
 * except that one slab has a Floor, so that component alone decides the outcome.
 */
#include "game/feedback/ShrinkOnTouch.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A small box dropped onto a floor, and one dropped onto a plain ledge, in 1/16 s frames.
DataDir Drops() {
  DataDir data;
  data.Game(R"({"boot": "Drop"})").Scene("Drop", R"([
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "size": [4, 1, 4]}, {"type": "Floor"}]},
        {"name": "Ledge", "position": [10, -0.5, 0], "components": [
          {"type": "BoxCollider", "size": [4, 1, 4]}]},
        {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "RigidBody"},
          {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "ShrinkOnTouch"}]},
        {"name": "Other", "position": [10, 0.5, 0], "components": [{"type": "RigidBody"},
          {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "ShrinkOnTouch"}]}])");
  return data;
}

// A sixteenth of a second is exact in binary, so eight frames add up to the half second without
// rounding.
constexpr float kFrame = 0.0625f;

TEST(ShrinkOnTouchTest, LandingOnAFloorShrinksToAHundredthThenDestroys) {
  TestEngine engine(Drops(), "Drop");
  auto& box = engine.Object("Box");
  int frames = 0;
  // The scale changes in the frame of the contact itself, so the loop ends with the first
  // shrinking frame already counted.
  while (box.GetTransform().LocalScale().x == 1 && frames < 60) {
    engine.RunFrames(1, kFrame);
    ++frames;
  }
  ASSERT_LT(frames, 60) << "the box never landed";
  const long shrinking = engine->Frame();
  // The default half second: eight frames from the one that made the contact.
  engine.RunFrames(6, kFrame);
  // This is the seventh of the eight frames: small, but not yet at the final hundredth. The next
  // frame is the eighth, numbered shrinking + 7, and destroys the box.
  EXPECT_GT(box.GetTransform().LocalScale().x, 0.01f);
  EXPECT_LT(box.GetTransform().LocalScale().x, 1);
  engine.RunFrames(1, kFrame);
  EXPECT_EQ(engine.Capture().Lines("destroy"),
            std::vector<std::string>{std::to_string(shrinking + 7) + " Box"});
}

TEST(ShrinkOnTouchTest, TouchingAnythingButAFloorLeavesItAlone) {
  TestEngine engine(Drops(), "Drop");
  // Three seconds are ample for a fall of 0.25, so the box has long been in contact with the
  // ledge.
  engine.RunFrames(48, kFrame);
  auto& other = engine.Object("Other");
  EXPECT_EQ(other.GetTransform().LocalScale(), platform::Vector3::One());
  EXPECT_FALSE(other.IsDestroyed());
}

}  // namespace
