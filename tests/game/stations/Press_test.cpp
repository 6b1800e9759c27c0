/*
 * Runs the press station through whole cycles and checks in which frame each channel is raised and
 * where the parts stand. The fixture enables the press, runs the carry up to the wait for input,
 * and then the test touches, releases or lets time pass. Calls made between two runs are recorded
 * under the frame that ran last, so a touch right after the carry reads as frame 17. The expected
 * frames are sums of phase lengths at 1/64 s and change with the times in PressTimes.
 */
#include "game/stations/Press.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stations/PressTestWorld.h"

using platform::Vector3;

namespace {

// With the test world's times at 1/64 s a frame: the carry takes frames 1 to 16 and ends with
// its snap in frame 17, where the wait for input begins.
constexpr int kWaitBegins = 17;

// Takes the times as a parameter so that a derived fixture can change one of them. kWaitBegins
// rests on the holder time of 0.25 s, so a fixture that changes that time can't use StartAndCarry
// as it is.
class PressTest : public ::testing::Test {
 protected:
  explicit PressTest(PressTimes times = {}) : world(times) {}

  // Enabled before the first frame, then run up to the frame in which the wait begins.
  void StartAndCarry() {
    // Enabled while the engine stands at frame 0, so the request comes in frame 1 and the later
    // frame numbers count from there.
    world.GetPress().Enable();
    world.Run(kWaitBegins);
  }
  std::vector<std::string> Progress() {
    std::vector<std::string> out;
    for (const auto& line : world.Raises())
      if (line.find(" Progress ") != std::string::npos) out.push_back(line);
    return out;
  }
  std::vector<std::string> Lines(const std::string& channel) {
    std::vector<std::string> out;
    for (const auto& line : world.Raises())
      if (line.find(" " + channel) != std::string::npos) out.push_back(line);
    return out;
  }

  PressTestWorld world;
};

TEST_F(PressTest, CarriesTheBallUnderThePressAndWaits) {
  StartAndCarry();
  EXPECT_EQ(Lines("BallRequested"), (testsupport::Lines{"1 BallRequested"}));
  EXPECT_EQ(world.At("Line/Ball0").LocalPosition(), (Vector3{0, 1, 0}));
  // The holder heads back at once, one frame's step in the same frame.
  EXPECT_EQ(world.At("Station/Holder").LocalPosition(), (Vector3{0, 0, -0.1875f}));
}

TEST_F(PressTest, HoldingThroughTheEndSnapsToTheKeysThenReportsReleaseAndFinish) {
  StartAndCarry();
  world.GetPress().TakeInput(true);
  // Sixteen steps of 1/16 fill frames 18 to 33, and the seventeenth frame makes the snap. That
  // frame also raises the release and then the finish, although the input is still held.
  world.Run(17);
  const auto progress = Progress();
  ASSERT_EQ(progress.size(), 16u);
  EXPECT_EQ(progress.front(), "18 Progress 0.0625");
  EXPECT_EQ(progress.back(), "33 Progress 1");
  EXPECT_EQ(Lines("BallPressed"),
            (testsupport::Lines{"17 BallPressed true", "34 BallPressed false"}));
  EXPECT_EQ(Lines("BallFinished"), (testsupport::Lines{"34 BallFinished"}));
  const auto all = world.Raises();
  EXPECT_TRUE(testsupport::HasInOrder(all, {"34 BallPressed false", "34 BallFinished"}));
  EXPECT_EQ(world.At("Station/Head").LocalPosition(), (Vector3{0, 1.25f, 0}));
  EXPECT_EQ(world.At("Line/Ball0").LocalPosition(), (Vector3{0, 0.625f, 0}));
  EXPECT_EQ(world.BallCollider().Size(), (Vector3{2, 1.25f, 2}));
}

TEST_F(PressTest, NoTouchMeansNoPressButTheScoopRunsAndTheNextBallIsFetched) {
  StartAndCarry();
  // Ends at frame 77, just after the second request, when head and scoop are back at their
  // starting places.
  world.Run(60);
  EXPECT_TRUE(Progress().empty());
  EXPECT_TRUE(Lines("BallFinished").empty());
  // Wait frames 17-48, rise 49-57, scoop out 57-64 and back 65-72, next request in 73.
  EXPECT_EQ(Lines("ScoopStarted"), (testsupport::Lines{"57 ScoopStarted"}));
  ASSERT_GE(Lines("BallRequested").size(), 2u);
  EXPECT_EQ(Lines("BallRequested")[1], "73 BallRequested");
  EXPECT_EQ(world.At("Station/Head").LocalPosition(), (Vector3{0, 4, 0}));
  EXPECT_EQ(world.At("Station/Scoop").LocalPosition(), (Vector3{-3, 1, 0.5f}));
  // The ball fell, landed and was carried in again.
  world.Run(100);
  EXPECT_EQ(world.FramesOf("BallFell").size(), 1u);
  EXPECT_EQ(world.At("Line/Ball0").LocalPosition(), (Vector3{0, 1, 0}));
}

TEST_F(PressTest, TouchAndReleaseBetweenTwoFramesRaiseBothAndPressNothing) {
  StartAndCarry();
  world.Run(3);
  // Both calls fall between frames 20 and 21, so no frame sees the input held. The wait neither
  // ends nor starts again: the scoop still begins in frame 57, as it does without a touch.
  world.GetPress().TakeInput(true);
  world.GetPress().TakeInput(false);
  world.Run(60);
  EXPECT_EQ(Lines("BallPressed"),
            (testsupport::Lines{"20 BallPressed true", "20 BallPressed false"}));
  EXPECT_TRUE(Progress().empty());
  EXPECT_TRUE(Lines("BallFinished").empty());
  EXPECT_EQ(Lines("ScoopStarted"), (testsupport::Lines{"57 ScoopStarted"}));
}

TEST_F(PressTest, LettingGoPausesThePressAndHoldingAgainResumesFromTheSameProgress) {
  StartAndCarry();
  world.GetPress().TakeInput(true);
  world.Run(8);
  world.GetPress().TakeInput(false);
  const float headAtPause = world.At("Station/Head").LocalPosition().y;
  // The pause lasts 100 frames, far longer than the 32 of the wait for input, which shows that the
  // wait no longer runs once pressing has begun.
  world.Run(100);
  EXPECT_EQ(world.At("Station/Head").LocalPosition().y, headAtPause);
  EXPECT_EQ(Progress().size(), 8u);
  EXPECT_TRUE(Lines("BallFinished").empty());
  EXPECT_TRUE(Lines("ScoopStarted").empty());  // never moves on before the press completes
  world.GetPress().TakeInput(true);
  // Progress stood at 8/16 in frame 25 and goes on with 9/16 in frame 126. The eight remaining
  // steps end in frame 133, and the ninth frame finishes.
  world.Run(9);
  const auto progress = Progress();
  ASSERT_EQ(progress.size(), 16u);
  EXPECT_EQ(progress[7], "25 Progress 0.5");
  EXPECT_EQ(progress[8], "126 Progress 0.5625");
  EXPECT_EQ(Lines("BallFinished"), (testsupport::Lines{"134 BallFinished"}));
}

TEST_F(PressTest, ReleaseRightAfterTheLastStepEndsWithoutTheSnapOrASecondRelease) {
  StartAndCarry();
  world.GetPress().TakeInput(true);
  // Progress has reached 1 in frame 33, but the finish belongs to the next frame. Letting go in
  // between raises the release at once, so the finishing frame must not raise it again.
  world.Run(16);
  world.GetPress().TakeInput(false);
  world.Run(1);
  EXPECT_EQ(Lines("BallPressed"),
            (testsupport::Lines{"17 BallPressed true", "33 BallPressed false"}));
  EXPECT_EQ(Lines("BallFinished"), (testsupport::Lines{"34 BallFinished"}));
}

TEST_F(PressTest, TakeInputOutsideTheWindowIsIgnoredButATouchIsToldNotYet) {
  // The press is not enabled yet, so the touch is answered in frame 0 and leaves nothing behind:
  // the carry that follows starts with no input held.
  world.GetPress().TakeInput(true);
  world.GetPress().TakeInput(false);
  StartAndCarry();
  EXPECT_TRUE(Lines("BallPressed").empty());
  // The touch, not its release, gets the answer.
  EXPECT_EQ(Lines("NotReady"), (testsupport::Lines{"0 NotReady"}));
}

TEST_F(PressTest, ABallThatLeavesUnpressedIsReportedSkippedOnceAPressedOneNever) {
  StartAndCarry();
  world.Run(60);
  // The wait runs out in frame 49; the skip is told before the head rises.
  EXPECT_EQ(Lines("BallSkipped"), (testsupport::Lines{"49 BallSkipped"}));
  EXPECT_TRUE(testsupport::HasInOrder(world.Raises(), {"49 BallSkipped", "57 ScoopStarted"}));
  world.Run(100);
  // By now the second ball is in. Holding for 120 frames is enough to press it to the end, so the
  // finish count goes up while the skip count stays at 1.
  world.GetPress().TakeInput(true);
  world.Run(120);
  EXPECT_EQ(Lines("BallFinished").size(), 1u);
  EXPECT_EQ(Lines("BallSkipped").size(), 1u) << "a pressed ball is not skipped";
}

TEST_F(PressTest, AfterAMissedBallTheWindowStaysOpenAndTheNextWaitEndsAtOnce) {
  StartAndCarry();
  world.Run(45);  // frame 62: scooping out
  // A miss does not close the window, so this touch is taken while the scoop moves and stays held
  // through the fall and the next carry.
  world.GetPress().TakeInput(true);
  EXPECT_EQ(Lines("BallPressed"), (testsupport::Lines{"62 BallPressed true"}));
  world.Run(300);
  const auto requested = world.FramesOf("BallRequested");
  ASSERT_GE(requested.size(), 2u);
  const auto progress = Progress();
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(Lines("BallFinished").size(), 1u);
  // The carry starts in the landing frame; pressing begins in the frame of its snap.
  const long snap = world.FramesOf("BallFell").at(0) + 16;
  EXPECT_EQ(progress.front(), std::to_string(snap) + " Progress 0.0625");
}

TEST_F(PressTest, EnableTwiceBeforeTheStartKeepsTheStationWaiting) {
  // Enable switches back and forth before the start: the second call takes back the first, and the
  // third starts the station, with its request in the next frame, 101.
  world.GetPress().Enable();
  world.GetPress().Enable();
  world.Run(100);
  EXPECT_TRUE(Lines("BallRequested").empty());
  world.GetPress().Enable();
  world.Run(1);
  EXPECT_EQ(Lines("BallRequested"), (testsupport::Lines{"101 BallRequested"}));
}

TEST_F(PressTest, EnableWhileRunningStopsForGoodAfterTheScoop) {
  StartAndCarry();
  // While a cycle runs, Enable asks for a stop that takes effect after the scoop. A further call
  // once the station has stopped does not start it again.
  world.GetPress().Enable();
  world.Run(400);
  EXPECT_EQ(Lines("ScoopStarted").size(), 1u);
  EXPECT_EQ(Lines("BallRequested").size(), 1u);
  world.GetPress().Enable();
  world.Run(100);
  EXPECT_EQ(Lines("BallRequested").size(), 1u);
}

// Every time 0 and the ball held at rest whenever it is asked for: each cycle is over in the
// frame it begins, and the next one waits for the next frame.
TEST(PressCycle, WithEveryTimeZeroRunsOneCycleAFrame) {
  using nlohmann::json;
  // The scoop turns on the ball's physics, and the press waits for a falling ball to land before
  // it carries it. The added listener makes the ball kinematic again at each request, so no cycle
  // has to wait for a landing.
  PressTestWorld world(
      PressTimes{0, 0, 0, 0, 0},
      json::array(
          {{{"name", "HoldAtRest"},
            {"components", json::array({{{"type", "VoidListener"},
                                         {"_channel", "BallRequested"},
                                         {"_responses", json::array({{{"object", "Line/Ball0"},
                                                                      {"component", "RigidBody"},
                                                                      {"call", "SetKinematic"},
                                                                      {"arg", true}}})}}})}}}));
  world.GetPress().Enable();
  world.Run(4);
  EXPECT_EQ(world.FramesOf("BallRequested"), (std::vector<long>{1, 2, 3, 4}));
  EXPECT_EQ(world.FramesOf("ScoopStarted"), (std::vector<long>{1, 2, 3, 4}));
}

// Leaves the holder time as it is, so the carry still ends in frame 17.
class PressWithNoDownTime : public PressTest {
 protected:
  PressWithNoDownTime() : PressTest(PressTimes{0.25f, 0, 0.125f, 0.5f, 0.125f}) {}
};

TEST_F(PressWithNoDownTime, PressCompletesAtOnceWithoutProgress) {
  StartAndCarry();
  world.GetPress().TakeInput(true);
  // One frame replaces the sixteen steps and the snap: the parts go straight to the last keys, and
  // the release and the finish are raised in frame 18.
  world.Run(1);
  EXPECT_TRUE(Progress().empty());
  EXPECT_EQ(Lines("BallPressed"),
            (testsupport::Lines{"17 BallPressed true", "18 BallPressed false"}));
  EXPECT_EQ(Lines("BallFinished"), (testsupport::Lines{"18 BallFinished"}));
  EXPECT_EQ(world.At("Station/Head").LocalPosition(), (Vector3{0, 1.25f, 0}));
}

}  // namespace
