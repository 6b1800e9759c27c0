/*
 * Checks that a timer component adds each frame's scaled time to a shared float variable, and sets
 * it to zero when the component goes away. The variable is an asset and outlives the level, so it
 * can still be read after an unload.
 */
#include "game/flow/Timer.h"

#include <gtest/gtest.h>

#include "references/Variable.h"
#include "support/SceneHarness.h"

using Quorvel::ReferenceSystem::FloatVariable;

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Assets(R"({"LevelTime": {"type": "FloatVariable", "_value": 2}})");
    world.Scene("Main", R"({"objects": []})");
    world.Scene("Level", R"({"objects": [{"name": "Clock", "components": [
      {"type": "Timer", "_timer": "LevelTime"}]}]})");
    world.SetDeltaTime(0.25f);
    engine = &world.Start("Main");
    time = &world.Asset<FloatVariable>("LevelTime");
    // Loaded beside Main, so that unloading it later leaves the engine with a scene. The frame
    // that follows adds no time: the tests still start from 2.
    engine->LoadSceneAdditive("Level");
    world.RunFrames(1);
  }

  SceneHarness world;
  platform::Engine* engine = nullptr;
  FloatVariable* time = nullptr;
};

TEST_F(TimerTest, AddsTheScaledFrameTimeToWhatTheVariableHolds) {
  // 2 + 4 * 0.25 = 3, then two frames at half speed add 2 * 0.125. Such steps are exact in a
  // float, so plain equality works.
  world.RunFrames(4);
  EXPECT_EQ(time->Value(), 3.0f) << "from 2, four frames of a quarter second";
  engine->SetTimeScale(0.5f);
  world.RunFrames(2);
  EXPECT_EQ(time->Value(), 3.25f);
}

TEST_F(TimerTest, StandsStillAtTimeScaleZero) {
  world.RunFrames(1);
  engine->SetTimeScale(0);
  world.RunFrames(5);
  EXPECT_EQ(time->Value(), 2.25f);
}

TEST_F(TimerTest, StandsStillWhileDisabled) {
  world.Get<Timer>("Level", "Clock").SetEnabled(false);
  world.RunFrames(3);
  EXPECT_EQ(time->Value(), 2.0f);
}

TEST_F(TimerTest, ReadsZeroOnceItsSceneIsUnloaded) {
  // Brings the value to 2.5, so the zero below comes from the teardown.
  world.RunFrames(2);
  engine->UnloadScene("Level");
  world.RunFrames(1);
  EXPECT_EQ(time->Value(), 0.0f);
}

TEST_F(TimerTest, ReadsZeroOnceItsObjectIsDestroyed) {
  world.RunFrames(2);
  engine->Destroy(world.Object("Level", "Clock"));
  world.RunFrames(1);
  EXPECT_EQ(time->Value(), 0.0f);
}

}  // namespace
