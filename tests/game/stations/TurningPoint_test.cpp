#include "game/stations/TurningPoint.h"

#include <gtest/gtest.h>

#include "game/stations/CylinderTestWorld.h"
#include "platform/base/Trace.h"
#include "references/Variable.h"

namespace {

using nlohmann::json;

// One turn a second along a straight curve from 0 to 360 degrees.
class TurningPointTest : public ::testing::Test {
 protected:
  // Both times are in seconds and become assets that the component names. The scene is loaded
  // here, so Point() and BaseYaw() can be used only afterwards.
  void Build(float fullCircle, float stopTime) {
    world.Assets({{"FullCircle", {{"type", "FloatVariable"}, {"_value", fullCircle}}},
                  {"StopTime", {{"type", "FloatVariable"}, {"_value", stopTime}}}});
    world.Scene(json::array({{{"name", "Base"}},
                             {{"name", "Point"},
                              {"components",
                               {{{"type", "TurningPoint"},
                                 {"_spinningCurve", {{"keys", {{0, 0}, {1, 360}}}}},
                                 {"_turningObject", "Base"},
                                 {"_fullCircleTime", "FullCircle"},
                                 {"_stopTime", "StopTime"}}}}}}));
    world.Start();
  }
  TurningPoint& Point() { return world.Get<TurningPoint>("Point"); }
  float BaseYaw() { return world.Object("Base").GetTransform().EulerAngles().y; }

  CylinderTestWorld world;
};

TEST_F(TurningPointTest, TurnsAlongTheCurveFromItsFirstFrame) {
  Build(1, 0.5f);
  world.Frames(1, 0.25f);
  EXPECT_NEAR(Point().AngleInDegrees(), 90, 1e-3);
  EXPECT_NEAR(BaseYaw(), 90, 1e-3);
  world.Frames(1, 0.25f);
  EXPECT_NEAR(Point().AngleInDegrees(), 180, 1e-3);
  EXPECT_NEAR(BaseYaw(), 180, 1e-3);
  // Base has turned by 180 here, so Angle() is not the current yaw; AngleInDegrees() is.
  EXPECT_EQ(Point().Angle(), 45);
}

TEST_F(TurningPointTest, NewTurnStartsAtTheCurvesBeginningWithNoCarriedTime) {
  Build(1, 0.5f);
  world.Frames(4, 0.3f);  // 1.2 s: past the end of the turn, the curve holds 360
  // The yaw of Base is not compared at this point, since 360 and 0 degrees are the same rotation.
  EXPECT_NEAR(Point().AngleInDegrees(), 360, 1e-3);
  world.Frames(1, 0.3f);
  // 0 + 0.3, not the 0.5 that carrying the overshoot would give.
  EXPECT_NEAR(Point().AngleInDegrees(), 108, 1e-3);
  EXPECT_NEAR(BaseYaw(), 108, 1e-3);
}

TEST_F(TurningPointTest, ATurnOfNoLengthReadsTheCurvesEndsNeverBeyondThem) {
  Build(1, 0.5f);
  // The data cannot give a turn of no length, but the run can set one. Time standing still then
  // reads the curve at 0/0; a frame that moves it, at dt/0.
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("FullCircle").SetValue(0);
  world.Frames(1, 0);
  EXPECT_EQ(Point().AngleInDegrees(), 0);
  EXPECT_EQ(BaseYaw(), 0);
  world.Frames(1, 0.25f);
  EXPECT_EQ(Point().AngleInDegrees(), 360);
}

TEST_F(TurningPointTest, StopPausesForTheStopTimeAndKeepsTheAngle) {
  Build(1, 0.5f);
  world.Frames(1, 0.25f);
  Point().Stop();
  world.Frames(1, 0.25f);
  EXPECT_NEAR(Point().AngleInDegrees(), 90, 1e-3);
  EXPECT_NEAR(BaseYaw(), 90, 1e-3);
  // 0.5 s after the stop the pause ends before the turning's step of that frame.
  world.Frames(1, 0.25f);
  // The turn goes on from the 0.25 s it had reached, so this step takes it to 0.5 s, which is 180
  // degrees.
  EXPECT_NEAR(Point().AngleInDegrees(), 180, 1e-3);
}

TEST_F(TurningPointTest, SecondStopWhilePausedDoesNotLengthenThePause) {
  Build(1, 0.5f);
  world.Frames(1, 0.25f);
  Point().Stop();
  world.Frames(1, 0.25f);
  // Comes 0.25 s into the pause. If it restarted the 0.5 s, the next check would still read 90.
  Point().Stop();
  world.Frames(1, 0.25f);
  EXPECT_NEAR(Point().AngleInDegrees(), 180, 1e-3);
  world.Frames(1, 0.25f);
  EXPECT_NEAR(Point().AngleInDegrees(), 270, 1e-3);
}

TEST_F(TurningPointTest, PrintRotationWritesTheYawItsStepCountAndRemainder) {
  Build(1, 0.5f);
  world.Object("Base").GetTransform().SetRotation(
      platform::Quaternion::AngleAxis(100.5f, platform::Vector3::Up()));
  // Read back because the way through a quaternion can change the last digits, and the log is
  // compared as text.
  const float yaw = BaseYaw();
  // Empties the capture, so that the next Take() holds just the four lines of PrintRotation().
  world.Take();
  Point().PrintRotation();
  // For a yaw of 100.5 the second line is 100 / 45, and the third is 10.5 - 45 = -34.5.
  EXPECT_EQ(world.Take(),
            (std::vector<std::string>{
                "log " + platform::Trace::Format(yaw),
                "log 2.2222223",  // the yaw truncated to 100, then divided
                "log " + platform::Trace::Format(std::fmod(yaw, 45.0f) - 45.0f), "log _"}));
  EXPECT_NEAR(yaw, 100.5f, 1e-3f);
}

}  // namespace
