/*
 * Plays the two clips of AnimationTestScene by name and checks the pose after a counted number of
 * frames of 1/64 s, for a clip that holds its end and one that loops.
 */
#include "platform/animation/AnimationPlayer.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationTestScene.h"

using platform::AnimationPlayer;

namespace {

class AnimationPlayerTest : public ::testing::Test {
 protected:
  AnimationPlayer& Player() { return scene.Get<AnimationPlayer>(); }
  AnimationTestScene scene{R"({"type": "AnimationPlayer", "clips": ["Grow", "Bob"]})"};
};

TEST_F(AnimationPlayerTest, PlaysAClipByNameFromItsStart) {
  EXPECT_FALSE(Player().IsPlaying());
  Player().Play("Bob");
  // 16 frames are 0.25 s, half way to Bob's key at 0.5 s, hence 0.5.
  scene.Run(16);
  EXPECT_EQ(Player().Playing(), "Bob");
  EXPECT_FLOAT_EQ(scene.Bob(), 0.5f);
  Player().Play("Grow");
  scene.Run(32);
  EXPECT_FLOAT_EQ(scene.Height(), 2.0f);
}

TEST_F(AnimationPlayerTest, ClipThatDoesNotLoopStopsOnItsLastPose) {
  Player().Play("Grow");
  scene.Run(80);
  EXPECT_FALSE(Player().IsPlaying());
  EXPECT_FLOAT_EQ(scene.Height(), 3.0f);
}

TEST_F(AnimationPlayerTest, LoopingClipWrapsAround) {
  Player().Play("Bob");
  // 80 frames are 1.25 s, which wraps to 0.25 s of the 1 s loop.
  scene.Run(64 + 16);
  EXPECT_TRUE(Player().IsPlaying());
  EXPECT_FLOAT_EQ(scene.Bob(), 0.5f);
}

TEST_F(AnimationPlayerTest, UnknownClipNameIsAnError) {
  EXPECT_THROW(Player().Play("Spin"), std::invalid_argument);
}

}  // namespace
