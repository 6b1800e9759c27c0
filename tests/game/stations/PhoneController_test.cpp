/*
 * Taps a phone-cover arm above a box, a plank or empty space and compares the lines the engine
 * records. Station() writes the scene as JSON, the engine loads it, and one frame runs before the
 * first tap. Sliding the arm or the box then sets up a hit, a wait or a miss. A hit shows the
 * box's cover and raises true, while a miss or a covered box spawns a loose cover and raises
 * false; both hide the held cover. The capture is cleared before a tap wherever its lines are
 * compared, so that start-up lines stay out.
 */
#include "game/stations/PhoneController.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

namespace {

using testsupport::DataDir;
using testsupport::HasInOrder;
using testsupport::Lines;
using testsupport::TestEngine;

// At this step the default reload time of 0.25 s is nominally 15 frames for one half of the
// reload.
constexpr float kDt = 1.0f / 60.0f;

// How the box carries the collider the arm's ray meets.
enum class BoxCollider { OnTheBox, OnAChildOfAKinematicBox };

// An arm at height 3 over x = 0, a box at `boxX`, and a plank under x = 5 to miss onto.
DataDir Station(float boxX, float reactivateTime = 0.25f,
                BoxCollider collider = BoxCollider::OnTheBox, const std::string& notReady = "") {
  // In the child form the box itself carries a kinematic body and no collider, and the ray meets
  // "Shell", which has no PhoneBox. The box can then be found only by going from the collider to
  // the body that owns it.
  const bool onChild = collider == BoxCollider::OnAChildOfAKinematicBox;
  const std::string boxBody = onChild ? R"({"type": "RigidBody", "isKinematic": true})"
                                      : R"({"type": "BoxCollider", "size": [1, 1, 1]})";
  // Begins with a comma because it is appended after "Cover" in the children array; the empty form
  // leaves that array valid with one child.
  const std::string boxShell =
      onChild ? R"(, {"name": "Shell", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})"
              : "";
  DataDir data;
  // std::to_string writes a float with six decimals, 0.25 as 0.250000, which is a valid JSON
  // number. The box position below is written the same way, so -0.05 survives unchanged.
  data.Assets("phone", R"({"CoverPut": {"type": "BoolEvent"}, "PartDone": {"type": "VoidEvent"},
      "Recovered": {"type": "VoidEvent"}, "NotYet": {"type": "VoidEvent"},
      "ReactivateTime": {"type": "FloatVariable", "_value": )" +
                           std::to_string(reactivateTime) + "}}");
  data.Template("LooseCover", R"({"name": "LooseCover", "layer": "IgnoreRaycast"})");
  // The box's cover starts inactive and the arm's held one active, so both changes show up as
  // "active" lines. The plank has a collider but no PhoneBox, which makes it a surface to miss
  // onto. The "_onNotReady" key is left out when no channel is given.
  data.Scene("Boot", R"([
    {"name": "Box", "position": [)" +
                         std::to_string(boxX) + R"(, 0, 0], "components": [
      )" + boxBody + R"(,
      {"type": "PhoneBox", "_phoneCover": "Box/Cover"},
      {"type": "Animator", "parameters": {"Drop": false}}],
     "children": [{"name": "Cover", "active": false})" +
                         boxShell + R"(]},
    {"name": "Plank", "position": [5, 0, 0], "components": [{"type": "BoxCollider"}]},
    {"name": "Arm", "position": [0, 3, 0], "components": [
      {"type": "PhoneController", "_phoneCover": "Arm/Held", "_spawnPoint": "Arm/Spawn",
       "_reactivateBoxMovement": {"keys": [[0, 3], [1, 4]]}, "_reactivateTime": "ReactivateTime",
       "_phoneCoverPhysical": "LooseCover", "_onPhoneCoverPut": "CoverPut",
       "_onFactoryPartDone": "PartDone", "_onCoverRecovered": "Recovered")" +
                         (notReady.empty() ? std::string()
                                           : R"(, "_onNotReady": ")" + notReady + "\"") +
                         R"(},
      {"type": "Animator", "parameters": {"Drop": false}}],
     "children": [{"name": "Held"}, {"name": "Spawn", "position": [0, -0.5, 0]}]}])");
  return data;
}

// Dereferences without a check, because Station() puts the component on "Arm" in each scene it
// builds.
PhoneController& Arm(TestEngine& engine) {
  return *engine.Object("Arm").GetComponent<PhoneController>();
}

// Moves the arm over x (the station stands at 0; tests slide it to aim).
void AimAt(TestEngine& engine, float x) {
  // Writes all three coordinates, so it also puts the arm back at height 3.
  engine.Object("Arm").GetTransform().SetPosition({x, 3, 0});
}

TEST(PhoneControllerTest, BoxesAtOrRightOfTheArmAreCoveredAtOnce) {
  // A box covers half a unit to either side, so the arm's ray at x 0 meets it at both positions.
  // The box at -0.05 is slightly left of the arm and still counts as arrived. A new engine is
  // built for each position because a covered box stays covered.
  for (float x : {-0.05f, 0.3f}) {
    TestEngine engine(Station(x));
    engine.RunFrames(1, kDt);
    engine.Capture().Clear();
    Arm(engine).TryPutPhoneCover();
    EXPECT_TRUE(
        HasInOrder(engine.Capture().Lines(), {"1 active Box/Cover true", "1 raise CoverPut true",
                                              "1 raise PartDone", "1 active Arm/Held false"}))
        << "box at x " << x;
  }
}

TEST(PhoneControllerTest, ABoxIsFoundFromTheBodyThatOwnsTheColliderHit) {
  TestEngine engine(Station(0, 0.25f, BoxCollider::OnAChildOfAKinematicBox));
  engine.RunFrames(1, kDt);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  EXPECT_TRUE(HasInOrder(engine.Capture().Lines(),
                         {"1 active Box/Cover true", "1 raise CoverPut true", "1 raise PartDone"}));
}

TEST(PhoneControllerTest, TwoTapsWaitingForOneBoxCoverItOnceAndTheSecondCoverFallsLoose) {
  // The arm stands right over the box at -2, yet both taps wait: the box is measured against 0,
  // not against where the arm was slid. The second tap is still taken because the reload starts
  // when a cover is put down, not at the tap.
  TestEngine engine(Station(-2));
  engine.RunFrames(1, kDt);
  AimAt(engine, -2);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  Arm(engine).TryPutPhoneCover();
  engine.Object("Box").GetTransform().SetPosition({0, 0, 0});
  engine.RunFrames(1, kDt);
  // The whole list is compared, which also shows that the taps in frame 1 recorded nothing. The
  // held cover is already hidden when the second tap is settled, so there is no second "active
  // Arm/Held false".
  EXPECT_EQ(engine.Capture().Lines(),
            (Lines{"2 active Box/Cover true", "2 raise CoverPut true", "2 raise PartDone",
                   "2 active Arm/Held false", "2 spawn LooseCover LooseCover",
                   "2 raise CoverPut false"}));
}

TEST(PhoneControllerTest, ATapOverABoxAlreadyCoveredDropsALooseCover) {
  TestEngine engine(Station(0));
  engine.RunFrames(1, kDt);
  Arm(engine).TryPutPhoneCover();
  // The reload ends in frame 32, so at frame 41 the arm takes taps again and the answer comes from
  // the covered box, not from the reload.
  engine.RunFrames(40, kDt);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  EXPECT_EQ(engine.Capture().Lines(),
            (Lines{"41 active Arm/Held false", "41 spawn LooseCover LooseCover",
                   "41 raise CoverPut false"}));
}

TEST(PhoneControllerTest, ABoxComingFromTheLeftIsCoveredOnceCentred) {
  TestEngine engine(Station(-2));
  engine.RunFrames(1, kDt);
  AimAt(engine, -2);
  // The tap needs the arm over the box to hit it; afterwards the arm goes back to 0 and the tap
  // keeps waiting for that box.
  Arm(engine).TryPutPhoneCover();
  AimAt(engine, 0);
  platform::Transform& box = engine.Object("Box").GetTransform();
  for (float x : {-1.5f, -1.0f, -0.5f, -0.005f}) {
    // Checked before the move, so this looks at the result of the previous position after its
    // frame has run. The last position, -0.005, is checked after the loop.
    EXPECT_FALSE(engine.Object("Box/Cover").IsActiveSelf()) << "before x " << x;
    box.SetPosition({x, 0, 0});
    engine.RunFrames(1, kDt);
  }
  EXPECT_TRUE(engine.Object("Box/Cover").IsActiveSelf());
}

TEST(PhoneControllerTest, AMissReloadsThenDropsALooseCoverThenReportsFalse) {
  TestEngine engine(Station(0));
  engine.RunFrames(1, kDt);
  AimAt(engine, 5);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  EXPECT_EQ(engine.Capture().Lines(),
            (Lines{"1 active Arm/Held false", "1 spawn LooseCover LooseCover",
                   "1 raise CoverPut false"}));
}

TEST(PhoneControllerTest, AHitShowsTheCoverReportsThenReloadsAndRecoversLast) {
  TestEngine engine(Station(0));
  engine.RunFrames(1, kDt);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  engine.RunFrames(40, kDt);
  const Lines& lines = engine.Capture().Lines();
  // Each half of the reload runs while its clock is below 0.25 s or above 0: the return half's
  // clock, counted down in 32-bit steps of 1/60, stops one frame later than a whole 15.
  EXPECT_TRUE(HasInOrder(
      lines, {"1 active Box/Cover true", "1 raise CoverPut true", "1 raise PartDone",
              "1 active Arm/Held false", "16 active Arm/Held true", "32 raise Recovered"}));
  EXPECT_EQ(lines.back(), "32 raise Recovered");
}

TEST(PhoneControllerTest, TapsWhileReloadingOrOverNothingDoNothing) {
  TestEngine engine(Station(0));
  engine.RunFrames(1, kDt);
  AimAt(engine, 20);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  EXPECT_TRUE(engine.Capture().Lines().empty()) << "nothing below the arm";

  // The tap over nothing started no reload, so this one is taken. The box is then covered, and a
  // later tap that got through would spawn a loose cover; an empty record therefore shows that the
  // reload blocked it.
  AimAt(engine, 0);
  Arm(engine).TryPutPhoneCover();
  engine.RunFrames(3, kDt);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  engine.RunFrames(1, kDt);
  EXPECT_TRUE(engine.Capture().Lines().empty()) << "reloading";
}

TEST(PhoneControllerTest, ATapWhileReloadingIsToldNotYetAndAnythingElseIsNot) {
  TestEngine engine(Station(0, 0.25f, BoxCollider::OnTheBox, "NotYet"));
  engine.RunFrames(1, kDt);
  AimAt(engine, 20);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  EXPECT_TRUE(engine.Capture().Lines().empty()) << "nothing below the arm: no answer either";

  AimAt(engine, 0);
  Arm(engine).TryPutPhoneCover();
  engine.RunFrames(3, kDt);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  EXPECT_EQ(engine.Capture().Lines(), (Lines{"4 raise NotYet"})) << "reloading: only the answer";
}

TEST(PhoneControllerTest, AReloadTimeOfZeroCompletesInTheFrameItStarts) {
  // With no time to wait, the held cover is hidden and shown again within the call, and the arm
  // must end at its starting height, not at the 4 of its movement curve.
  TestEngine engine(Station(0, 0));
  engine.RunFrames(1, kDt);
  engine.Capture().Clear();
  Arm(engine).TryPutPhoneCover();
  EXPECT_TRUE(
      HasInOrder(engine.Capture().Lines(),
                 {"1 active Arm/Held false", "1 active Arm/Held true", "1 raise Recovered"}));
  EXPECT_EQ(engine.Object("Arm").GetTransform().Position(), (platform::Vector3{0, 3, 0}));
}

}  // namespace
