/*
 * Checks how a tap on the spawner is judged against the hole below it, first through the static
 * angle and colour functions and then in a running scene. There a turning point rotates a base
 * with four holes. A tap compares the angle, the hole's state and its colour, then either fills
 * the hole or shoots a loose cylinder. The world records event raises, spawns and log lines in
 * order, and the tests drain that record after each step to compare it. Since the base advances a
 * quarter turn per frame, the number of frames run decides which hole a tap meets.
 */
#include "game/stations/CylinderSpawner.h"

#include <cmath>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>

#include "game/stations/CylinderTestWorld.h"
#include "platform/base/Trace.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using nlohmann::json;
using platform::Color;

struct AimCase {
  const char* what;
  float angle, step, tolerance;
  int holes;
  bool hit;
  int hole;  // when hit
};
// GoogleTest calls this to print a parameter in its messages, which would otherwise show the bytes
// of the struct.
void PrintTo(const AimCase& c, std::ostream* os) {
  *os << c.what;
}

class CylinderSpawnerAimTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(CylinderSpawnerAimTest, JudgesTheAngleAndPicksTheHole) {
  const AimCase& c = GetParam();
  // The remainder is how far the angle lies past the last hole. For 80 and a step of 45 it is 35,
  // and the next hole is 45 - 35 = 10 away, which a tolerance of 10 still accepts.
  const float r = CylinderSpawner::HoleRemainder(c.angle, c.step);
  EXPECT_EQ(CylinderSpawner::IsHit(r, c.step, c.tolerance), c.hit) << c.what << ", r = " << r;
  // The index has meaning only for a hit, so a missing case leaves its expected hole unread.
  if (c.hit) {
    EXPECT_EQ(CylinderSpawner::HoleIndex(c.angle, c.step, c.holes), c.hole) << c.what;
  }
}

// Comparisons with not-a-number are false, so such an angle or tolerance can't pass the tolerance
// test and counts as a miss.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The pairs around 359, 22.5 and 67.5 pin the edges: a distance equal to the tolerance hits, and
// half steps round to the even neighbour. The index is then wrapped by the number of holes, so 359
// / 45 rounds to 8 and becomes hole 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CylinderSpawnerAimTest,
    ::testing::Values(
        AimCase{"80: just short of hole 2 (r 35, |r - s| 10)", 80, 45, 10, 8, true, 2},
        AimCase{"60: r 15 and |r - s| 30 both too far", 60, 45, 10, 8, false, 0},
        AimCase{"100: just past hole 2 (r 10)", 100, 45, 10, 8, true, 2},
        AimCase{"359 rounds to 8, a whole turn: hole 0", 359, 45, 1, 8, true, 0},
        AimCase{"359 misses below a tolerance of 1", 359, 45, 0.5f, 8, false, 0},
        AimCase{"22.5 is half a step: rounds to the even 0", 22.5f, 45, 22.5f, 8, true, 0},
        AimCase{"22.5 misses below a tolerance of 22.5", 22.5f, 45, 22.4f, 8, false, 0},
        AimCase{"67.5 is one and a half steps: rounds to the even 2", 67.5f, 45, 22.5f, 8, true, 2},
        AimCase{"exactly on hole 3 with tolerance 0", 135, 45, 0, 8, true, 3},
        AimCase{"0 with tolerance 0 is hole 0", 0, 45, 0, 8, true, 0},
        AimCase{"360, a full turn, is hole 0", 360, 45, 0, 8, true, 0},
        AimCase{"off a hole with tolerance 0", 135.5f, 45, 0, 8, false, 0},
        AimCase{"not-a-number angle misses", kNaN, 45, 10, 8, false, 0},
        AimCase{"not-a-number tolerance misses", 90, 45, kNaN, 8, false, 0},
        AimCase{"six holes at 60: 300 is hole 5", 300, 60, 5, 6, true, 5},
        AimCase{"six holes at 60: 350 rounds to 6, hole 0", 350, 60, 10, 6, true, 0}),
    testsupport::NamedBy<&AimCase::what>());

TEST(CylinderSpawnerColorTest, EqualBelowTheSquaredDistanceBound) {
  const Color red{1, 0, 0, 1};
  EXPECT_TRUE(CylinderSpawner::SameColor(red, red));
  // Squared, 0.000005 is 2.5e-11 and counts as equal, while 0.00002 is 4e-10 and does not.
  EXPECT_TRUE(CylinderSpawner::SameColor(red, {1, 0.000005f, 0, 1}));
  EXPECT_FALSE(CylinderSpawner::SameColor(red, {1, 0.00002f, 0, 1}));
  EXPECT_FALSE(CylinderSpawner::SameColor(red, {1, 0, 0, 0.5f}));  // alpha counts
  // Each channel alone is close enough; the sum of the four is not.
  const float d = 0.000006f;
  // One channel adds 3.6e-11, but four add 1.44e-10, which is over the bound. A comparison channel
  // by channel would wrongly pass the second check.
  EXPECT_TRUE(CylinderSpawner::SameColor({0, 0, 0, 0}, {d, 0, 0, 0}));
  EXPECT_FALSE(CylinderSpawner::SameColor({0, 0, 0, 0}, {d, d, d, d}));
}

// One factory part with four holes a quarter turn apart, coloured red, green, red, blue. The
// base turns a quarter per frame (90, 180, 270, 360, then 90 again: holes 1, 2, 3, 0, 1...).
// With a stop time of 0 a tap holds the turning back for the one frame after it.
class CylinderSpawnerTest : public ::testing::Test {
 protected:
  // An active hole object stands for a filled hole, so the flag decides whether the scene starts
  // with this hole filled.
  static json Hole(int i, bool active) {
    return json::parse(R"({"name": "Hole)" + std::to_string(i) + R"(", "active": )" +
                       (active ? "true" : "false") + R"(, "position": [0, 1, 0],
      "components": [{"type": "Cylinder", "_fallTime": "FallTime",
                      "_fallAnimation": {"keys": [[0, 1], [1, 0]]}}],
      "children": [{"name": "Body", "components": [
        {"type": "MeshRenderer", "mesh": "cylinder", "materials": ["CylinderPaint"]}]}]})");
  }

  // The defaults give an empty base, unlimited shots and colour matching. Tests that need another
  // tolerance or stop time change the shared variables after this call.
  void Build(std::vector<bool> filled = {false, false, false, false}, bool infiniteAmmo = true,
             bool colorDependent = true, const std::string& loose = "Loose") {
    world.Assets(json::parse(R"({
      "CurPart": {"type": "FloatVariable", "_value": 0},
      "Parts": {"type": "FactoryPartSet"},
      "FullCircle": {"type": "FloatVariable", "_value": 1},
      "StopTime": {"type": "FloatVariable", "_value": 0},
      "Tolerance": {"type": "FloatVariable", "_value": 10},
      "FallTime": {"type": "FloatVariable", "_value": 0},
      "MovingDone": {"type": "VoidEvent"},
      "PartFinished": {"type": "VoidEvent"},
      "LastHoleFilled": {"type": "VoidEvent"},
      "PartNotFilled": {"type": "BoolEvent"},
      "HoleFilled": {"type": "BoolEvent"},
      "Spawned": {"type": "IntEvent"},
      "SpawnerPaint": {"type": "Material", "color": [1, 1, 1, 1]},
      "CylinderPaint": {"type": "Material", "color": [0.5, 0.5, 0.5, 1]},
      "CylinderBlank": {"type": "Material"},
      "ShadowMaterial": {"type": "Material"}})"));
    // The shipped loose cylinder, to see the physics take its copies over (its shadow draws with
    // the shared ShadowMaterial).
    std::ifstream shipped(std::string(TF_SOURCE_DIR) + "/data/templates/LooseCylinder.json");
    // Parsing throws if the file could not be opened, so a wrong source path fails here and not
    // later in a test.
    world.Template("LooseCylinder", json::parse(shipped)["object"]);
    world.Template("Loose", json::parse(R"({"name": "Loose", "components": [
      {"type": "MeshRenderer", "mesh": "cylinder", "materials": ["CylinderPaint"]}]})"));
    json holes = json::array();
    for (int i = 0; i < 4; ++i) holes.push_back(Hole(i, filled[static_cast<std::size_t>(i)]));
    json spawner = json::parse(R"({"type": "CylinderSpawner", "_turningPoint": "Point",
      "_degreeTolerance": "Tolerance", "_spawnPrefab": "Loose", "_spawnPoint": "SpawnPoint",
      "_factoryController": "Line", "_onFactoryPartFinished": "PartFinished",
      "_onLastHoleFilled": "LastHoleFilled", "_onFactoryPartNotFilled": "PartNotFilled",
      "_onHoleFilled": "HoleFilled", "_onSpawned": "Spawned", "_spawnerMaterial": "SpawnerPaint"})");
    spawner["_infiniteAmmo"] = infiniteAmmo;
    spawner["_colorDependent"] = colorDependent;
    // Replaces the prefab named in the text above, so that a test can spawn the shipped cylinder
    // instead of the plain one.
    spawner["_spawnPrefab"] = loose;
    json scene = json::parse(R"([
      {"name": "Line", "components": [{"type": "FactoryController", "_factoryParts": ["Part0"],
        "_factoryPartSet": "Parts", "_curPart": "CurPart",
        "_moveOffset": {"_useConstant": true, "_constant": 3},
        "_moveDuration": {"_useConstant": true, "_constant": 0.5},
        "_moveWaitTime": {"_useConstant": true, "_constant": 0},
        "_onMovingPartsDone": "MovingDone"}]},
      {"name": "Part0", "components": [
        {"type": "FactoryPart", "_index": 0, "_curPart": "CurPart"},
        {"type": "CylinderBase",
         "_colorsByDegrees": [[1, 0, 0, 1], [0, 1, 0, 1], [1, 0, 0, 1], [0, 0, 1, 1]]}]},
      {"name": "Point", "components": [{"type": "TurningPoint",
        "_spinningCurve": {"keys": [[0, 0], [1, 360]]}, "_turningObject": "Part0",
        "_fullCircleTime": "FullCircle", "_stopTime": "StopTime", "_angle": 90}]},
      {"name": "Spawner", "position": [0, 5, 0]},
      {"name": "SpawnPoint", "position": [2, 3, 1], "rotation": [0, 30, 0]}])");
    // These indices follow the order of the scene text: entry 1 is Part0 and entry 3 is the
    // spawner. Adding an object before them means changing both numbers.
    scene[1]["children"] = holes;
    scene[3]["components"] = json::array({spawner});
    world.Scene(scene);
    world.Start();
    world.Frames(1, 0.25f);  // first frame: the spawner prepares the base, the base is at 90
    // Taking the record also empties it, so the lines of the first frame are kept here for the
    // test that needs them and don't turn up in the first tap.
    firstFrame = world.Take();
  }

  CylinderSpawner& Spawner() { return world.Get<CylinderSpawner>("Spawner"); }
  TurningPoint& Point() { return world.Get<TurningPoint>("Point"); }
  bool Filled(int i) { return world.Object("Part0/Hole" + std::to_string(i)).IsActiveSelf(); }
  Color SpawnerColor() { return world.Asset<platform::Material>("SpawnerPaint").GetColor(); }
  // Taps, keeps the channel raises and spawns of the tap, and runs on to the next hole (the
  // frame after the tap is paused).
  std::vector<std::string> Tap() {
    // The spawner answers within this call, so its lines can be taken before another frame runs.
    Spawner().Spawn();
    std::vector<std::string> out;
    for (auto& line : world.Take())
      if (line.rfind("log ", 0) != 0) out.push_back(line);
    // The first frame is held by the pause and the second turns the base by 90 degrees, so
    // successive taps meet successive holes while the stop time is 0.
    world.Frames(2, 0.25f);
    world.Take();
    return out;
  }
  void Frame() {
    world.Frames(1, 0.25f);
    world.Take();
  }

  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  CylinderTestWorld world;
  std::vector<std::string> firstFrame;
};

using Lines = std::vector<std::string>;

// The spawner shows the colour of the first empty hole in list order. Filling hole 2 leaves hole 0
// first, still red. Filling hole 0 brings up hole 1, green, and filling that one skips the filled
// hole 2 and shows hole 3, blue.
TEST_F(CylinderSpawnerTest, FillingTheLastHoleRaisesInOrderAndStops) {
  Build();
  EXPECT_EQ(SpawnerColor(), red);
  EXPECT_EQ(Tap(),
            (Lines{"raise Spawned 1", "spawn Spawner/Loose Loose", "raise HoleFilled false"}))
      << "hole 1 is green";
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 2", "raise HoleFilled true"})) << "hole 2 is red";
  // The last tap left the base at 270, over the blue hole 3. This frame skips it to bring the red
  // hole 0 below the spawner.
  Frame();  // 360: hole 0
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 3", "raise HoleFilled true"}));
  EXPECT_EQ(SpawnerColor(), green);
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 4", "raise HoleFilled true"}));
  EXPECT_EQ(SpawnerColor(), blue);
  EXPECT_EQ(Tap(),
            (Lines{"raise Spawned 5", "spawn Spawner/Loose Loose", "raise HoleFilled false"}))
      << "hole 2 is already filled";
  // The order matters to listeners: the last hole is announced before the hit itself, and the
  // finished part comes at the end.
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 6", "raise LastHoleFilled", "raise HoleFilled true",
                          "raise PartNotFilled false", "raise PartFinished"}));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Filled(i)) << i;
  EXPECT_EQ(SpawnerColor(), blue) << "a full base changes nothing";
  EXPECT_EQ(Tap(), Lines{}) << "stopped";
}

TEST_F(CylinderSpawnerTest, ColourMismatchShootsALooseCylinderInTheSpawnersColour) {
  Build();
  // Calls Spawn directly, since Tap would run two more frames before the loose cylinder is looked
  // at.
  Spawner().Spawn();  // at 90, hole 1 is green, the spawner shows red
  EXPECT_FALSE(Filled(1));
  EXPECT_EQ(SpawnerColor(), red);
  platform::SceneObject& loose = world.Object("Spawner/Loose");
  EXPECT_EQ(loose.GetComponent<platform::MeshRenderer>()->DrawnColor(), red);
  EXPECT_EQ(world.Asset<platform::Material>("CylinderPaint").GetColor(),
            (Color{0.5f, 0.5f, 0.5f, 1}))
      << "the copy paints its own material";
  // The expected pose is that of SpawnPoint at (2, 3, 1), turned by 30 degrees, and not that of
  // the spawner at (0, 5, 0), although the copy hangs under the spawner.
  const platform::Vector3 at = loose.GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, 2);
  EXPECT_FLOAT_EQ(at.y, 3);
  EXPECT_FLOAT_EQ(at.z, 1);
  EXPECT_NEAR(loose.GetTransform().EulerAngles().y, 30, 1e-3);
}

TEST_F(CylinderSpawnerTest, PhysicsTakesTheShippedLooseCylinderOver) {
  Build({false, false, false, false}, true, true, "LooseCylinder");
  Spawner().Spawn();  // a colour mismatch
  platform::SceneObject& loose = world.Object("Spawner/LooseCylinder");
  EXPECT_EQ(loose.GetComponentInChildren<platform::MeshRenderer>(false)->DrawnColor(), red);
  const float before = loose.GetTransform().Position().y;
  // Ten frames make a sixth of a second, in which free fall at 9.81 covers about 0.14, enough to
  // pass the bound of 0.1.
  world.Frames(10, 1.0f / 60);
  EXPECT_LT(loose.GetTransform().Position().y, before - 0.1f) << "it falls";
}

TEST_F(CylinderSpawnerTest, HitPaintsTheCylinderInItsHolesColour) {
  Build();
  Frame();  // 180: hole 2, red
  Spawner().Spawn();
  ASSERT_TRUE(Filled(2));
  EXPECT_EQ(world.Get<platform::MeshRenderer>("Part0/Hole2/Body").DrawnColor(), red);
}

TEST_F(CylinderSpawnerTest, ColourIndependentModeFillsAnyHoleAndKeepsTheCylindersColour) {
  Build({false, false, false, false}, true, false);
  Spawner().Spawn();  // hole 1 is green, the spawner red
  ASSERT_TRUE(Filled(1));
  // Grey is the colour of the shared CylinderPaint, so neither the red of the spawner nor the
  // green of the hole was applied.
  EXPECT_EQ(world.Get<platform::MeshRenderer>("Part0/Hole1/Body").DrawnColor(),
            (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(CylinderSpawnerTest, LimitedShotsStopAfterAsManyTapsAsHolesAndThenTapsDoNothing) {
  Build({false, false, false, false}, false);
  // Distances are never negative, so with a tolerance of -1 no angle can hit.
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("Tolerance").SetValue(-1);  // all miss
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(Tap(), (Lines{"raise Spawned " + std::to_string(i), "spawn Spawner/Loose Loose",
                            "raise HoleFilled false"}));
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 4", "spawn Spawner/Loose Loose", "raise HoleFilled false",
                          "raise PartNotFilled false", "raise PartFinished"}));
  // A stopped spawner neither counts nor pauses the turning.
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("StopTime").SetValue(10);
  // Tap runs two frames of 0.25 s. With a stop time of 10 the angle would stay the same if the
  // stopped spawner still paused the turning.
  const float before = Point().AngleInDegrees();
  EXPECT_EQ(Tap(), Lines{});
  EXPECT_NE(Point().AngleInDegrees(), before);
}

TEST_F(CylinderSpawnerTest, LimitedShotsStopOnARefusedHole) {
  Build({false, true, false, false}, false);
  // Four taps run only 2 s of frames, less than the stop time of 10, so the base stands over hole
  // 1 throughout.
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("StopTime").SetValue(10);
  for (int i = 1; i <= 3; ++i) Tap();  // hole 1 stays under the spawn point: refused each time
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 4", "spawn Spawner/Loose Loose", "raise HoleFilled false",
                          "raise PartNotFilled false", "raise PartFinished"}));
}

TEST_F(CylinderSpawnerTest, HolesFilledInTheDataCountButShotsAreAllHoles) {
  Build({false, true, false, true}, false);
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("Tolerance").SetValue(-1);
  EXPECT_EQ(SpawnerColor(), red);
  // Three lines are a plain miss: the count, the spawn and the refused hole. If only the two empty
  // holes gave shots, the second tap would already add the closing events.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Tap().size(), 3u) << "still spawning after " << i;
  EXPECT_EQ(Tap().back(), "raise PartFinished") << "four shots for four holes";
}

TEST_F(CylinderSpawnerTest, PreparingTheBaseLogsTheHolesFilledInTheDataAndShowsTheNextColour) {
  Build({true, false, true, false});
  // The holes are logged in list order, and hole 1 is then the first empty one, which makes the
  // spawner green.
  EXPECT_EQ(firstFrame, (Lines{"log Hole0", "log Hole2"}));
  EXPECT_EQ(SpawnerColor(), green);
}

TEST_F(CylinderSpawnerTest, FullBaseWithInfiniteAmmoStopsOnlyOnAMiss) {
  Build({true, true, true, true});
  // Five refusals are one more than the number of holes, which shows that no shot limit applies.
  // The angle hits here and only the hole refuses, whereas the tolerance of -1 below makes the
  // angle itself miss, and that ends the part.
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(Tap(), (Lines{"raise Spawned " + std::to_string(i), "spawn Spawner/Loose Loose",
                            "raise HoleFilled false"}));
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("Tolerance").SetValue(-1);
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 6", "spawn Spawner/Loose Loose", "raise HoleFilled false",
                          "raise PartNotFilled false", "raise PartFinished"}));
}

TEST_F(CylinderSpawnerTest, SecondTapWhileStillPausedFindsTheSameHoleFilled) {
  Build();
  // Set before the first tap, because the pause it starts must outlast the two frames that Tap
  // runs. The base then still stands at hole 2 for the second tap.
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("StopTime").SetValue(10);
  Frame();  // 180: hole 2, red
  EXPECT_EQ(Tap(), (Lines{"raise Spawned 1", "raise HoleFilled true"}));
  EXPECT_EQ(Tap(),
            (Lines{"raise Spawned 2", "spawn Spawner/Loose Loose", "raise HoleFilled false"}));
}

TEST_F(CylinderSpawnerTest, TapLogsTheRemainderAndItsDistanceToTheStep) {
  Build();
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("Tolerance").SetValue(-1);
  Spawner().Spawn();
  Lines logs;
  for (auto& line : world.Take())
    if (line.rfind("log ", 0) == 0) logs.push_back(line);
  // No frame has run since the tap, so the point still gives the angle that the spawner judged. At
  // exactly 90 degrees the remainder is 0 and its distance to the step is 90.
  const float r = std::fmod(Point().AngleInDegrees(), 90.0f);
  EXPECT_EQ(logs, (Lines{"log " + platform::Trace::Format(r),
                         "log " + platform::Trace::Format(std::fabs(r - 90))}));
}

TEST_F(CylinderSpawnerTest, EnableSpawningPreparesTheBaseAfreshAndCountsOn) {
  Build({false, false, false, false}, false);
  world.Asset<Quorvel::ReferenceSystem::FloatVariable>("Tolerance").SetValue(-1);
  for (int i = 0; i < 4; ++i) Tap();
  // This tap is ignored by the stopped spawner and raises no count, which is why the next accepted
  // one is number 5 and not 6.
  ASSERT_EQ(Tap(), Lines{}) << "stopped";
  world.Get<Cylinder>("Part0/Hole0").Fall();
  // Clears the record, so that the next check sees only what EnableSpawning writes.
  world.Take();
  Spawner().EnableSpawning();
  EXPECT_EQ(world.Take(), Lines{"log Hole0"});
  EXPECT_EQ(SpawnerColor(), green);
  EXPECT_EQ(Tap().front(), "raise Spawned 5");
  // With the tap above these make shots 5 to 7. The eighth ends the part, so the shot limit starts
  // again from zero while the reported count carries on.
  for (int i = 0; i < 2; ++i) Tap();
  EXPECT_EQ(Tap().back(), "raise PartFinished") << "four fresh shots";
}

}  // namespace
