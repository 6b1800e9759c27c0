/*
 * Tests a mover that adds a step of fixed length to its position each frame and turns the
 * direction of that step as it goes. Each test builds a scene with its own angular speed and
 * compares the position after a few frames.
 */
#include "game/feedback/RadialMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/TestSupport.h"

using platform::Vector3;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

DataDir Mover(float angularSpeed) {
  DataDir data;
  data.Game(R"({"boot": "Drift"})")
      .Scene("Drift", R"([{"name": "Dust", "position": [1, 2, 3], "components": [
        {"type": "RadialMover", "_rotRadius": 0.5, "_angularSpeed": )" +
                          std::to_string(angularSpeed) + "}]}]");
  return data;
}

TEST(RadialMoverTest, WithoutTurningItStepsItsRadiusAlongXEachFrame) {
  TestEngine engine(Mover(0), "Drift");
  engine.RunFrames(4, 0.01f);
  // Four steps of 0.5 take x from 1 to 3; the frame time does not scale the step.
  EXPECT_EQ(engine.Object("Dust").GetTransform().Position(), (Vector3{3, 2, 3}));
}

TEST(RadialMoverTest, TheDirectionTurnsInRadiansAndWrapsAt360) {
  // 360 a frame: the second step would point at cos(360 rad) without the wrap back to 0.
  TestEngine engine(Mover(36000), "Drift");
  engine.RunFrames(2, 0.01f);
  EXPECT_EQ(engine.Object("Dust").GetTransform().Position(), (Vector3{2, 2, 3}));
}

TEST(RadialMoverTest, TheStepFollowsTheTurningDirection) {
  // A speed of 100 over 0.01 s turns the direction by 1 radian a frame. The first step brings x to
  // 1.5, and the second splits between x and z.
  TestEngine engine(Mover(100), "Drift");
  engine.RunFrames(2, 0.01f);  // steps at angle 0, then at 1 radian
  const Vector3 p = engine.Object("Dust").GetTransform().Position();
  EXPECT_FLOAT_EQ(p.x, 1.5f + 0.5f * std::cos(1.0f));
  EXPECT_FLOAT_EQ(p.z, 3 + 0.5f * std::sin(1.0f));
}

}  // namespace
