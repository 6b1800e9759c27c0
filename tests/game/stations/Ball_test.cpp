/*
 * Drives a ball through its press animation, its fall and its landing in a small simulated world,
 * stepping frames by hand and then reading the pose, the body state and the recorded event raises.
 * The fixture tests start from a ball on its slot, let physics take it over with
 * EnablePhysicality, and run enough frames for the landing to put it back. The tests outside the
 * fixture add an object of their own to the scene, such as a crate, a booster pad or a bare floor.
 */
#include "game/stations/Ball.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/stations/Floor.h"
#include "game/stations/PressTestWorld.h"
#include "platform/animation/Animator.h"

using platform::Vector3;

namespace {

class BallTest : public ::testing::Test {
 protected:
  platform::RigidBody& Body() { return world.GetBall().Rigidbody(); }
  platform::Animator& Anim() {
    return *world.Engine().Object("Line/Ball0").GetComponent<platform::Animator>();
  }
  // The pressing clip shows up as the vertical scale of the Body child, so this is how the tests
  // see how far the animation has played.
  float Squash() { return world.At("Line/Ball0/Body").LocalScale().y; }

  PressTestWorld world;
};

TEST_F(BallTest, HandleOfThePressingParameter) {
  EXPECT_EQ(world.GetBall().HASH_PRESS, platform::Animator::StringToHash("Pressing"));
}

TEST_F(BallTest, LandsBackInItsFirstFramePoseWholeAndAtRest) {
  world.Run(1);
  // Read after one frame, as the pose that the landing has to restore.
  const Vector3 slot = world.At("Line/Ball0").LocalPosition();
  // As the press leaves it: moved, turned, squashed and mid-animation.
  world.GetBall().SetPressAnimation(true);
  world.Run(8);
  world.At("Line/Ball0").SetLocalPosition({0.5f, 0.625f, 0});
  world.At("Line/Ball0").SetLocalEulerAngles({0, 30, 10});
  // Height 1.25 is the squashed value, while x and z already hold what the final check expects, so
  // only the height has to come back to 2.
  world.BallCollider().SetSize({2, 1.25f, 1.5f});
  world.GetBall().EnablePhysicality();
  EXPECT_FALSE(Body().IsKinematic());
  world.Run(200);

  EXPECT_EQ(world.FramesOf("BallFell").size(), 1u);
  // Both lists hold frame numbers, so equal lists mean that the two events were raised in the same
  // frame.
  EXPECT_EQ(world.FramesOf("BallFell"), world.FramesOf("PartDone"));
  EXPECT_TRUE(Body().IsKinematic());
  EXPECT_EQ(world.At("Line/Ball0").LocalPosition(), slot);
  EXPECT_EQ(world.At("Line/Ball0").LocalRotation(), platform::Quaternion{});
  EXPECT_EQ(world.BallCollider().Size(), (Vector3{2, 2, 1.5f}));
  EXPECT_FALSE(Anim().GetBool("Pressing"));
}

TEST_F(BallTest, FellThenDoneInTheSameFrameAndInThatOrder) {
  world.Run(1);
  world.GetBall().EnablePhysicality();
  world.Run(200);
  const auto raises = world.Raises();
  // This has to stop the test on a wrong count, because the lines below index into the list and
  // read the first BallFell frame.
  ASSERT_EQ(raises.size(), 2u);
  const long frame = world.FramesOf("BallFell").at(0);
  EXPECT_EQ(raises[0], std::to_string(frame) + " BallFell");
  EXPECT_EQ(raises[1], std::to_string(frame) + " PartDone");
}

TEST_F(BallTest, SecondFallIsANewLanding) {
  world.Run(1);
  world.GetBall().EnablePhysicality();
  world.Run(200);
  // The first landing left the body kinematic, so physics must be handed over again before the
  // ball can fall a second time.
  world.GetBall().EnablePhysicality();
  world.Run(200);
  EXPECT_EQ(world.FramesOf("BallFell").size(), 2u);
}

TEST_F(BallTest, FreezingTheSquashAndPlayingAgainResumesWhereItStood) {
  world.Run(1);
  world.GetBall().SetPressAnimation(true);
  world.Run(8);
  const float frozen = Squash();
  EXPECT_LT(frozen, 2.0f);
  world.GetBall().SetPressAnimation(false);
  // Freezing works through the animator's speed and leaves the Pressing parameter true. Clearing
  // the parameter instead would let the animator leave the state and lose the place where the
  // squash stood.
  EXPECT_EQ(Anim().Speed(), 0.0f);
  EXPECT_TRUE(Anim().GetBool("Pressing"));
  world.Run(8);
  EXPECT_EQ(Squash(), frozen);
  world.GetBall().SetPressAnimation(true);
  world.Run(8);
  // Sixteen frames of playing in all: the clip's value at 0.25 s.
  EXPECT_FLOAT_EQ(Squash(), 1.5f);
}

// A floor that touches the ball while it is kinematic: a falling crate marked as floor.
TEST(BallOnItsSlot, FloorTouchingAKinematicBallRaisesNothingAndMovesNothing) {
  PressTestWorld world(
      {}, nlohmann::json::array({{{"name", "Crate"},
                                  {"position", {0, 4, -3}},
                                  {"components", nlohmann::json::array({{{"type", "RigidBody"}},
                                                                        {{"type", "BoxCollider"}},
                                                                        {{"type", "Floor"}}})}}}));
  world.Run(120);
  // Without proof that the crate arrived, the two checks below would also pass if nothing had ever
  // touched the ball.
  EXPECT_LT(world.At("Crate").Position().y, 2.6f);  // it came down onto the ball
  EXPECT_TRUE(world.FramesOf("BallFell").empty());
  EXPECT_EQ(world.At("Line/Ball0").LocalPosition(), (Vector3{0, 1, -3}));
}

TEST(BallOnABooster, BoosterGivesOneImpulsePerFirstContactAndTheBallKeepsFalling) {
  PressTestWorld world(
      {},
      nlohmann::json::array(
          {{{"name", "Pad"},
            {"position", {0, -3, -3}},
            {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"size", {4, 1, 4}}},
                                                  {{"type", "SpeedBooster"}}})}}}));
  world.Run(1);
  world.GetBall().EnablePhysicality();
  float fastestUp = 0;
  int kicks = 0;
  float lastVy = 0;
  for (int i = 0; i < 300; ++i) {
    world.Run(1);
    const float vy = world.GetBall().Rigidbody().Velocity().y;
    // A kick counts only when the ball goes from falling or resting to rising faster than 4 within
    // one frame, so the frames of one ascent are not counted again.
    if (vy > 4 && lastVy <= 0) ++kicks;
    fastestUp = std::max(fastestUp, vy);
    lastVy = vy;
  }
  EXPECT_GE(kicks, 2);  // it bounces on the pad again and again, never landing
  // The top speed stays near that of a single impulse. If the pad pushed in every frame of
  // contact, the impulses would add up and exceed this range.
  EXPECT_NEAR(fastestUp, 6.0f, 0.5f);
  EXPECT_TRUE(world.FramesOf("BallFell").empty());
  EXPECT_FALSE(world.GetBall().Rigidbody().IsKinematic());
}

TEST(FloorMarker, AddsABoxColliderWhereNoneIs) {
  PressTestWorld world(
      {}, nlohmann::json::array(
              {{{"name", "Bare"}, {"components", nlohmann::json::array({{{"type", "Floor"}}})}}}));
  EXPECT_NE(world.Engine().Object("Bare").GetComponent<platform::BoxCollider>(), nullptr);
  // A floor that has its collider keeps just that one.
  EXPECT_EQ(world.Engine().Object("Floor").Components().size(), 2u);
}

}  // namespace
