/*
 * Puts a LevelProgressController into a one-object level and checks the exact lines it raises, in
 * order, for its goal, count and finish. A test calls the counting form of CheckLevelProgress, the
 * bool form or the fraction form, then compares Raised() with the wanted lines. Raised() uses up
 * the harness log as it reads, so a comparison covers what came after the previous one. The last
 * two tests add a two-second wait before the finish and run frames to move the clock.
 */
#include "game/flow/LevelProgressController.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/SceneHarness.h"

namespace {

// A controller in a level; `wait` is the JSON of its _waitBeforeWin setting, or empty.
class ProgressWorld {
 public:
  // An empty `wait` leaves the _waitBeforeWin key out of the JSON altogether; "Wait" points it at
  // the two-second variable below.
  ProgressWorld(float partsRequired, const std::string& wait = "") {
    world.Assets(R"({"Required": {"type": "FloatVariable", "_value": )" +
                 std::to_string(partsRequired) + R"(},
      "Wait": {"type": "FloatVariable", "_value": 2},
      "Finished": {"type": "VoidEvent"}, "Goal": {"type": "IntEvent"}, "Done": {"type": "IntEvent"}})");
    world.Scene("Level", R"({"objects": [{"name": "Progress", "components": [
      {"type": "LevelProgressController", "_partsRequired": "Required", "_onLevelFinished": "Finished",
       "_onGoalPosted": "Goal", "_onGoalUpdated": "Done")" +
                             (wait.empty() ? "" : ", \"_waitBeforeWin\": \"" + wait + "\"") +
                             "}]}]}");
    // Half a second a frame makes the two-second wait four frames long.
    world.SetDeltaTime(0.5f);
    world.Start("Level");
    progress = &world.Get<LevelProgressController>("Level", "Progress");
    // Drops what the start has logged, so that the first Raised() holds the test's own calls.
    world.TakeLines();
  }
  // The raises since the last call, "<channel> [payload]".
  std::vector<std::string> Raised() {
    std::vector<std::string> out;
    for (const auto& line : world.TakeLines()) {
      const auto at = line.find(" raise ");
      // Skips the 7 characters of " raise ", which leaves "Goal 3" and the like.
      if (at != std::string::npos) out.push_back(line.substr(at + 7));
    }
    return out;
  }

  SceneHarness world;
  LevelProgressController* progress = nullptr;
};

using Lines = std::vector<std::string>;

TEST(LevelProgressControllerTest, CountingAnnouncesGoalAndCountAndFinishesOnlyAtTheExactCount) {
  ProgressWorld w(3);
  const std::vector<Lines> wanted{{"Goal 3", "Done 1"},
                                  {"Goal 3", "Done 2"},
                                  {"Goal 3", "Done 3", "Finished"},
                                  {"Goal 3", "Done 4"}};
  for (const auto& lines : wanted) {
    w.progress->CheckLevelProgress();
    EXPECT_EQ(w.Raised(), lines);
  }
}

TEST(LevelProgressControllerTest, AFractionalRequirementIsAnnouncedTruncatedAndNeverMet) {
  ProgressWorld w(2.5f);
  w.progress->PostLevelGoal();
  EXPECT_EQ(w.Raised(), Lines{"Goal 2"});
  // The count steps over 2.5. Even at "Done 2", equal to the goal shown, no finish is raised, as
  // the count is held against the untruncated 2.5.
  for (int i = 1; i <= 4; ++i) {
    w.progress->CheckLevelProgress();
    EXPECT_EQ(w.Raised(), (Lines{"Goal 2", "Done " + std::to_string(i)}));
  }
}

TEST(LevelProgressControllerTest, AGoalBeyondTheIntRangeIsAnnouncedAtTheNearestInt) {
  const struct {
    float required;
    const char* goal;
  } cases[] = {{3e9f, "Goal 2147483647"}, {-3e9f, "Goal -2147483648"}};
  for (const auto& c : cases) {
    ProgressWorld w(c.required);
    w.progress->PostLevelGoal();
    EXPECT_EQ(w.Raised(), Lines{c.goal}) << "required " << c.required;
  }
}

TEST(LevelProgressControllerTest, AFalseStatusCountsNothing) {
  ProgressWorld w(1);
  w.progress->CheckLevelProgress(false);
  EXPECT_EQ(w.Raised(), Lines{});
  w.progress->CheckLevelProgress(true);
  EXPECT_EQ(w.Raised(), (Lines{"Goal 1", "Done 1", "Finished"}));
}

TEST(LevelProgressControllerTest, TheFractionFormReportsPercentAndFinishesCloseToOne) {
  // The finish depends on the distance from one on both sides: 0.96 and 1.04 are near enough, 0.95
  // and 1.2 are not. The percent shown stops at 100, so 1.2 reads "Done 100" without a finish.
  const struct {
    float progress;
    Lines raised;
  } cases[] = {
      {0.5f, {"Goal 100", "Done 50"}},
      {0.96f, {"Goal 100", "Done 96", "Finished"}},
      {1.2f, {"Goal 100", "Done 100"}},
      {1.04f, {"Goal 100", "Done 100", "Finished"}},
      {0.95f, {"Goal 100", "Done 95"}},
      {1.0f, {"Goal 100", "Done 100", "Finished"}},
      // Beyond the int range the percent saturates; a NaN shows none.
      {-3e7f, {"Goal 100", "Done -2147483648"}},
      {std::numeric_limits<float>::quiet_NaN(), {"Goal 100", "Done 0"}},
  };
  ProgressWorld w(3);
  for (const auto& c : cases) {
    w.progress->CheckLevelProgress(c.progress);
    EXPECT_EQ(w.Raised(), c.raised) << "progress " << c.progress;
  }
  w.progress->CheckLevelProgress(1.0f);
  EXPECT_EQ(w.Raised(), (Lines{"Goal 100", "Done 100", "Finished"})) << "finishes again";
}

TEST(LevelProgressControllerTest, TheWaitBeforeWinRunsOnUnpausedGameTime) {
  ProgressWorld w(1, "Wait");
  w.progress->CheckLevelProgress();
  EXPECT_EQ(w.Raised(), (Lines{"Goal 1", "Done 1"}));
  // One frame gives 0.5 seconds, the 20 at time scale 0 add nothing, two more make 1.5 and the
  // last one 2.
  w.world.RunFrames(1);
  w.world.GetEngine().SetTimeScale(0);
  w.world.RunFrames(20);
  EXPECT_EQ(w.Raised(), Lines{});
  w.world.GetEngine().SetTimeScale(1);
  w.world.RunFrames(2);
  EXPECT_EQ(w.Raised(), Lines{}) << "one and a half seconds so far";
  w.world.RunFrames(1);
  EXPECT_EQ(w.Raised(), Lines{"Finished"});
}

TEST(LevelProgressControllerTest, AFinishStopsWithItsLevel) {
  ProgressWorld w(1, "Wait");
  w.progress->CheckLevelProgress();
  w.world.GetEngine().UnloadScene("Level");
  // Ten frames are five seconds, well past the wait, so a finish still pending would have shown
  // up.
  w.world.RunFrames(10);
  EXPECT_EQ(w.Raised(), (Lines{"Goal 1", "Done 1"}));
}

}  // namespace
