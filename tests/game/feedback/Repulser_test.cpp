/*
 * Drops two equal boxes onto two equal pushers and checks that only the one carrying a Ball is
 * thrown sideways. The force comes from a shared variable asset, and the effect is read from the
 * bodies' x velocity, since the pushers are turned to face along x.
 */
#include "game/feedback/Repulser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/RigidBody.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A pusher facing +x under a ball, and the same pusher under a loose box.
DataDir Pushers() {
  // A turn of 90 degrees about y points each pusher's forward along +x. Both bodies start 0.25
  // above their pad, far enough apart not to meet, and differ only in the Ball component.
  DataDir data;
  data.Game(R"({"boot": "Push"})")
      .Assets("vars", R"({"Kick": {"type": "FloatVariable", "_value": 5}})")
      .Scene("Push", R"([
        {"name": "PadA", "position": [0, -0.5, 0], "rotation": [0, 90, 0], "components": [
          {"type": "BoxCollider", "size": [4, 1, 4]},
          {"type": "Repulser", "_explosionForce": "Kick"}]},
        {"name": "PadB", "position": [10, -0.5, 0], "rotation": [0, 90, 0], "components": [
          {"type": "BoxCollider", "size": [4, 1, 4]},
          {"type": "Repulser", "_explosionForce": "Kick"}]},
        {"name": "Ball", "position": [0, 0.5, 0], "components": [{"type": "RigidBody"},
          {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Ball"}]},
        {"name": "Box", "position": [10, 0.5, 0], "components": [{"type": "RigidBody"},
          {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}]}])");
  return data;
}

TEST(RepulserTest, ABallIsKickedAlongThePusherForwardAndAnythingElseIsNot) {
  TestEngine engine(Pushers(), "Push");
  auto* ball = engine.Object("Ball").GetComponent<platform::RigidBody>();
  auto* box = engine.Object("Box").GetComponent<platform::RigidBody>();
  const platform::Vector3 forward = engine.Object("PadA").GetTransform().Forward();
  ASSERT_NEAR(forward.x, 1, 1e-5);
  float boxSideways = 0;
  int frames = 0;
  // Runs until the ball moves sideways, at most 60 frames, and keeps the box's largest sideways
  // speed over the same frames.
  for (; frames < 60 && std::fabs(ball->Velocity().x) < 0.1f; ++frames) {
    engine.RunFrames(1);
    boxSideways = std::max(boxSideways, std::fabs(box->Velocity().x));
  }
  ASSERT_LT(frames, 60) << "the ball was never kicked";
  EXPECT_NEAR(ball->Velocity().x, 5, 0.5) << "impulse 5 on a body of mass 1";
  // Gives the box 30 more frames in case it lands later than the ball.
  engine.RunFrames(30);
  boxSideways = std::max(boxSideways, std::fabs(box->Velocity().x));
  EXPECT_LT(boxSideways, 1e-3f) << "a body without a ball is not pushed";
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
