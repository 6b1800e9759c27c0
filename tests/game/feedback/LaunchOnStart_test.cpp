/*
 * Starts a scene with one weightless body and checks that its launch impulse shows up as velocity
 * after the first frame and is not applied again later.
 */
#include "game/feedback/LaunchOnStart.h"

#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

TEST(LaunchOnStartTest, ADroppedPropLeavesWithOneImpulseOnItsFirstFrame) {
  DataDir data;
  data.Game(R"({"boot": "Drop"})").Scene("Drop", R"([
      {"name": "Prop", "components": [{"type": "RigidBody", "mass": 0.5, "useGravity": false},
        {"type": "LaunchOnStart", "_impulse": [1, 0, -2]}]}])");
  TestEngine engine(data, "Drop");
  const auto& body = *engine.Object("Prop").GetComponent<platform::RigidBody>();
  engine.RunFrames(1);
  // An impulse over the mass: the velocity it leaves with, given once.
  EXPECT_EQ(body.Velocity(), (platform::Vector3{2, 0, -4}));
  // With gravity off, a second impulse would show here as a velocity of (4, 0, -8).
  engine.RunFrames(3);
  EXPECT_EQ(body.Velocity(), (platform::Vector3{2, 0, -4}));
}

}  // namespace
