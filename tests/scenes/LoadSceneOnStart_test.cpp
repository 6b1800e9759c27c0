/*
 * Checks in which frame LoadSceneOnStart replaces the loaded scenes. Each case builds scenes in a
 * SceneHarness, runs more frames than the delay needs and compares the whole trace, so an early,
 * late or repeated load fails.
 */
#include "scenes/LoadSceneOnStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneHarness.h"

namespace {

using Lines = std::vector<std::string>;

struct DelayCase {
  int framesDelay;
  long loadFrame;  // the frame whose scene step carries out the load
};

TEST(LoadSceneOnStart, WaitsItsFramesThenReplacesEveryScene) {
  // Loaded at frame 0, its first frame is frame 1.
  const DelayCase cases[] = {{-1, 1}, {0, 1}, {1, 2}, {3, 4}};
  // The load falls in the first frame plus the delay: a delay of 3 gives 1 + 3 = 4. A negative
  // delay acts as 0.
  for (const DelayCase& c : cases) {
    SCOPED_TRACE("framesDelay " + std::to_string(c.framesDelay));
    SceneHarness world;
    world.Scene("Boot", R"({"objects": [{"name": "Boot", "components": [
      {"type": "LoadSceneOnStart", "sceneToLoad": "Next", "framesDelay": )" +
                            std::to_string(c.framesDelay) + "}]}]}");
    world.Scene("Next", R"({"objects": []})");
    world.Start("Boot");
    world.RunFrames(6);
    const std::string at = std::to_string(c.loadFrame);
    EXPECT_EQ(world.Lines(),
              (Lines{"0 scene load Boot", at + " scene unload Boot", at + " scene load Next"}));
  }
}

TEST(LoadSceneOnStart, CountsFromTheFirstFrameOfItsOwnLife) {
  SceneHarness world;
  world.Scene("Main", R"({"objects": []})");
  world.Scene("Later", R"({"objects": [{"name": "Loader", "components": [
    {"type": "LoadSceneOnStart", "sceneToLoad": "Next", "framesDelay": 3}]}]})");
  world.Scene("Next", R"({"objects": []})");
  platform::Engine& engine = world.Start("Main");
  world.RunFrames(4);
  engine.LoadSceneAdditive("Later");  // carried out in frame 5, first frame 6
  world.RunFrames(10);
  // The loader's first frame is 6, so its delay of 3 ends in frame 9, not in frame 4 as a count
  // from the start of the run would give. Main is unloaded along with Later.
  EXPECT_EQ(world.Lines(), (Lines{"0 scene load Main", "5 scene load Later", "9 scene unload Later",
                                  "9 scene unload Main", "9 scene load Next"}));
}

}  // namespace
