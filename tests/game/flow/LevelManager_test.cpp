/*
 * Drives level spawning through a real engine and compares the trace lines, which carry the frame
 * number of each step. Load builds the scenes and discards the startup lines; Spawn then asks for
 * one level and collects what happened. The saved PassThrough count, or an override, picks the
 * level. The expectations therefore rest on the frame count so far: a first spawn starts in frame
 * 2 and a second in frame 6.
 */
#include "game/flow/LevelManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/object/Scene.h"
#include "support/SceneHarness.h"

namespace {

using Lines = std::vector<std::string>;

// A Main scene with the level manager and the level scenes L0 to L4.
class LevelManagerTest : public ::testing::Test {
 protected:
  // The levels and responses are JSON fragments pasted into the scene, and an override of -1 lets
  // the saved record choose. The closing frame is frame 1, which is why a test's first lines carry
  // a 2.
  void Load(const std::string& levels = R"(["L0", "L1", "L2", "L3", "L4"])", int override = -1,
            const std::string& onLoaded = "[]") {
    world.Assets(R"({"Loaded": {"type": "IntEvent"}, "Unloaded": {"type": "IntEvent"}})");
    for (int i = 0; i < 5; ++i)
      world.Scene("L" + std::to_string(i), R"({"objects": [{"name": "Marker"}]})");
    world.Scene("Main", R"({"objects": [{"name": "Game", "components": [
      {"type": "LevelManager", "_levelOverride": )" +
                            std::to_string(override) + R"(, "_levels": )" + levels + R"(,
       "_onLevelLoaded": "Loaded", "_onLevelUnloaded": "Unloaded"},
      {"type": "IntegerListener", "_channel": "Loaded", "_responses": )" +
                            onLoaded + R"(}]}]})");
    engine = &world.Start("Main");
    manager = &world.Get<LevelManager>("Main", "Game");
    world.RunFrames(1);
    world.TakeLines();
  }
  // One spawn, run until it is over; the trace lines it wrote.
  Lines Spawn() {
    manager->SpawnLevel();
    // Four frames cover the longest case seen here: unload in frame 6, load in 7, raise in 8, with
    // one to spare.
    world.RunFrames(4);
    return world.TakeLines();
  }
  // Joins the names of the loaded scenes, so a level that failed to unload would show up beside
  // the new one.
  std::string Loaded() const {
    std::string names;
    for (const auto& scene : engine->Scenes()) names += (names.empty() ? "" : " ") + scene->Name();
    return names;
  }

  SceneHarness world;
  platform::Engine* engine = nullptr;
  LevelManager* manager = nullptr;
};

TEST_F(LevelManagerTest, FirstSpawnWaitsAFrameLoadsAndReportsWithoutUnloading) {
  Load();
  EXPECT_EQ(manager->LevelCount(), 5);
  EXPECT_EQ(Spawn(), (Lines{"2 log <color=red> Level with name: L0 is loaded </color>",
                            "2 scene load L0", "3 raise Loaded 0"}));
  EXPECT_EQ(engine->ActiveScene(), engine->FindScene("L0"));
  EXPECT_EQ(Loaded(), "Main L0");
}

TEST_F(LevelManagerTest, TwoSpawnsInOneFrameStartOne) {
  Load();
  manager->SpawnLevel();
  // The second request is dropped, not queued: the lines equal those of a single spawn.
  EXPECT_EQ(Spawn(), (Lines{"2 log <color=red> Level with name: L0 is loaded </color>",
                            "2 scene load L0", "3 raise Loaded 0"}));
}

// The listener runs while the spawn is still raising its end, so its request meets a busy manager.
// If it were accepted, each load would trigger the next and the levels would cycle on.
TEST_F(LevelManagerTest, ASpawnAskedForByALevelLoadedListenerIsIgnored) {
  Load(R"(["L0", "L1"])", -1, R"([{"object": "Game", "component": "LevelManager",
                                  "call": "SpawnLevel"}])");
  EXPECT_EQ(Spawn().back(), "3 raise Loaded 0");
  world.RunFrames(5);
  EXPECT_EQ(world.TakeLines(), Lines{});
}

TEST_F(LevelManagerTest, PassThroughSevenOfFiveLevelsLoadsTheThird) {
  Load();
  // 7 % 5 = 2 selects L2, and the reduced index is also stored as Level.
  GameSaver::Save().PassThrough = 7;
  EXPECT_EQ(Spawn(), (Lines{"2 log <color=red> Level with name: L2 is loaded </color>",
                            "2 scene load L2", "3 raise Loaded 2"}));
  EXPECT_EQ(GameSaver::Save().Level, 2);

  // The level to load is 8 % 5 = 3, while the reported unload is (8 - 1) % 5 = 2.
  GameSaver::Save().PassThrough = 8;
  EXPECT_EQ(Spawn(), (Lines{"6 raise Unloaded 2", "6 scene unload L2",
                            "7 log <color=red> Level with name: L3 is loaded </color>",
                            "7 scene load L3", "8 raise Loaded 3"}));
  EXPECT_EQ(GameSaver::Save().Level, 3);
  EXPECT_EQ(engine->ActiveScene(), engine->FindScene("L3"));
  EXPECT_EQ(Loaded(), "Main L3");
}

TEST_F(LevelManagerTest, RestartReportsMinusOneAndReloadsTheSameScene) {
  Load();
  Spawn();
  // PassThrough is still 0, so the unloaded index is (0 - 1) % 5 = -1, as the C++ remainder keeps
  // the sign. The scene that really goes is L0.
  EXPECT_EQ(Spawn(), (Lines{"6 raise Unloaded -1", "6 scene unload L0",
                            "7 log <color=red> Level with name: L0 is loaded </color>",
                            "7 scene load L0", "8 raise Loaded 0"}));
}

TEST_F(LevelManagerTest, TheUnloadedIndexWrapsBelowTheSmallestPassThrough) {
  Load();
  Spawn();
  // One below the minimum wraps to 2147483647, whose remainder by 5 is 2. Only the first line is
  // compared.
  GameSaver::Save().PassThrough = std::numeric_limits<int>::min();
  EXPECT_EQ(Spawn().front(), "6 raise Unloaded 2") << "2147483647 % 5";
}

TEST_F(LevelManagerTest, AnOverrideLoadsItsReducedIndexReportsItselfAndKeepsTheRecord) {
  // The override wins over PassThrough 1, which would pick L1. It is reduced for the lookup, 7 % 5
  // = 2, but raised as the plain 7.
  Load(R"(["L0", "L1", "L2", "L3", "L4"])", 7);
  GameSaver::Save().Level = 4;
  GameSaver::Save().PassThrough = 1;
  EXPECT_EQ(Spawn(), (Lines{"2 log <color=red> Level with name: L2 is loaded </color>",
                            "2 scene load L2", "3 raise Loaded 7"}));
  EXPECT_EQ(GameSaver::Save().Level, 4);
}

TEST_F(LevelManagerTest, WithOneLevelTheUnloadedIndexIsAlwaysZeroOrBelow) {
  Load(R"(["L1"])");
  GameSaver::Save().PassThrough = 3;
  Spawn();
  // (3 - 1) % 1 = 0: any remainder by one is zero.
  EXPECT_EQ(Spawn().front(), "6 raise Unloaded 0");
}

TEST_F(LevelManagerTest, ALevelThatCannotBeLoadedIsOneErrorAndALaterSpawnTriesAgain) {
  Load("[]");
  const Lines first = Spawn();
  ASSERT_EQ(first.size(), 1u);
  // rfind with position 0 matches only at the start of the line, which pins the error to frame 2.
  EXPECT_EQ(first[0].rfind("2 error ", 0), 0u) << first[0];
  EXPECT_NE(first[0].find("level index 0 is outside the 0 levels of LevelManager on 'Game'"),
            std::string::npos)
      << first[0];
  EXPECT_EQ(Spawn().size(), 1u) << "the failed spawn is over";
}

TEST_F(LevelManagerTest, ANegativeOverrideFailsAfterTheUnload) {
  // Only -1 means no override. -2 % 5 stays -2, outside 0 to 4, and no level is loaded yet, so the
  // error is the only line.
  Load(R"(["L0", "L1", "L2", "L3", "L4"])", -2);
  const Lines lines = Spawn();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("level index -2 is outside the 5 levels"), std::string::npos) << lines[0];
}

}  // namespace
