/*
 * Checks how local and world poses turn into each other, that cached world values follow changes
 * higher up, and how Euler angles are applied and read back. The expected numbers fix the
 * conventions: forward is +z, up is +y, right is +x, and a positive quarter turn about up takes
 * forward to +x. Parents in the test scenes are turned and scaled, so that a step left out or done
 * in the wrong order changes the result.
 */
#include "platform/object/Transform.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Math.h"
#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

using platform::Quaternion;
using platform::Transform;
using platform::Vector3;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// Positions to 1e-4; angles in degrees pass a looser tolerance.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what,
                float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A child under a parent that is moved, turned a quarter about up and scaled.
struct TransformTest : ::testing::Test {
  TransformTest()
      : data(MakeData()),
        engine(data),
        parent(engine.Object("Parent").GetTransform()),
        child(engine.Object("Parent/Child").GetTransform()),
        uneven(engine.Object("Uneven/Child").GetTransform()) {}
  static DataDir MakeData() {
    DataDir d;
    // The second pair has different scales on each axis and turns on both parent and child, so the
    // round trip is also tried without the symmetry of the first.
    d.Scene("Boot", R"([
        {"name": "Parent", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "children": [{"name": "Child", "position": [1, 0, 0]}]},
        {"name": "Uneven", "position": [-1, 0, 4], "rotation": [30, 45, 10], "scale": [1, 2, 3],
         "children": [{"name": "Child", "position": [0.5, -1, 2], "rotation": [0, 20, 0]}]}])");
    return d;
  }
  // The data and the engine are declared before the references because those are looked up in the
  // running engine when the fixture is built.
  DataDir data;
  TestEngine engine;
  Transform& parent;
  Transform& child;
  Transform& uneven;
};

// Worked through: the local (1, 0, 0) doubled is (2, 0, 0), the quarter turn makes it (0, 0, -2),
// and adding the parent's (1, 2, 3) gives (1, 2, 1).
TEST_F(TransformTest, WorldPositionGoesThroughTheParentsScaleRotationAndPosition) {
  // Local +x, doubled, turned a quarter about up, points along world -z.
  ExpectNear(child.Position(), {1, 2, 1}, "child");
  // The child has no turn of its own, so its forward is that of the parent.
  ExpectNear(child.Forward(), {1, 0, 0}, "child forward");
  EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(TransformTest, WorldAndLocalValuesRoundTripUnderARotatedScaledParent) {
  for (Transform* t : {&child, &uneven}) {
    const Vector3 world{3, -2, 7};
    t->SetPosition(world);
    ExpectNear(t->Position(), world, "position");
    const Quaternion rotation = Quaternion::Euler({10, 200, 35});
    t->SetRotation(rotation);
    ExpectNear(t->EulerAngles(), {10, 200, 35}, "rotation", 2e-3f);
    // Compares where the rotation points, not its components, since a quaternion and its negative
    // are the same rotation.
    ExpectNear(t->Rotation() * Vector3::Forward(), rotation * Vector3::Forward(), "forward");
  }
  // The way back in numbers: (3, -2, 7) less the parent's (1, 2, 3) is (2, -4, 4), undoing the
  // quarter turn gives (-4, -4, 2), and halving gives (-2, -2, 1). Setting the rotation afterwards
  // must not have moved it.
  ExpectNear(child.LocalPosition(), {-2, -2, 1}, "child local");
}

TEST_F(TransformTest, SettingTheWorldPoseOfAParentMovesItsChildAlong) {
  const Vector3 before = child.Position();
  parent.SetPosition(parent.Position() + Vector3{0, 5, 0});
  ExpectNear(child.Position(), before + Vector3{0, 5, 0}, "moved");
  // The parent now stands at (1, 7, 3). Without its turn the child's doubled offset points along
  // +x, which puts it at (3, 7, 3).
  parent.SetLocalRotation(Quaternion::Identity());
  ExpectNear(child.Position(), {3, 7, 3}, "unturned");
}

// World values are cached once read; every change above a transform, and a change of parent,
// must invalidate its cache. Each change is made once after the leaf's values were read and once
// in a twin scene where nothing was read: both must then read the same, bit for bit.
TEST(TransformCache, WorldValuesFollowEveryChangeAboveAndEveryNewParent) {
  using platform::SceneObject;
  // The change is a plain function pointer, so the lambdas capture nothing and the same one can be
  // applied to both engines. The second field is where the leaf is found afterwards, since a new
  // parent changes its path.
  struct Case {
    void (*change)(TestEngine&);
    const char* leafAfter;
  };
  // Between them the cases change the leaf's grandparent, its parent and the leaf itself, through
  // local and world setters, and move each of the three under a new parent or to the top.
  const Case cases[] = {
      {[](TestEngine& e) {
         e.Object("Top").GetTransform().SetLocalPosition({4, 0, -1});
       },
       "Top/Middle/Leaf"},
      {[](TestEngine& e) {
         e.Object("Top").GetTransform().SetLocalRotation(Quaternion::Euler({0, 30, 5}));
       },
       "Top/Middle/Leaf"},
      {[](TestEngine& e) {
         e.Object("Top").GetTransform().SetLocalScale({1, 3, 0.5f});
       },
       "Top/Middle/Leaf"},
      {[](TestEngine& e) {
         e.Object("Top").GetTransform().SetLocalEulerAngles({15, 0, 40});
       },
       "Top/Middle/Leaf"},
      {[](TestEngine& e) { e.Object("Top").GetTransform().TurnAboutUp(33); }, "Top/Middle/Leaf"},
      {[](TestEngine& e) {
         e.Object("Top/Middle").GetTransform().SetPosition({-2, 5, 1});
       },
       "Top/Middle/Leaf"},
      {[](TestEngine& e) {
         e.Object("Top/Middle").GetTransform().SetRotation(Quaternion::Euler({80, 0, 0}));
       },
       "Top/Middle/Leaf"},
      {[](TestEngine& e) { e.Object("Top/Middle").SetParent(&e.Object("Other")); },
       "Other/Middle/Leaf"},
      {[](TestEngine& e) { e.Object("Top/Middle").SetParent(&e.Object("Other"), false); },
       "Other/Middle/Leaf"},
      {[](TestEngine& e) { e.Object("Top").SetParent(&e.Object("Other"), false); },
       "Other/Top/Middle/Leaf"},
      {[](TestEngine& e) { e.Object("Top/Middle/Leaf").SetParent(nullptr, false); }, "Leaf"},
  };
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Top", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [{"name": "Middle", "position": [1, 0, 0], "rotation": [10, 0, 0],
                     "children": [{"name": "Leaf", "position": [0, 1, 2], "scale": [1, 2, 1]}]}]},
      {"name": "Other", "position": [-3, 0, 1], "rotation": [0, 0, 45], "scale": [1, 1, 3]}])");
  for (const Case& c : cases) {
    TestEngine read(data);
    TestEngine twin(data);
    // These reads are what fills the leaf's cache in one of the two scenes. Comparing with zero
    // also shows that real values were read, because a leaf left at zeros could not reveal a stale
    // cache.
    const Transform& before = read.Object("Top/Middle/Leaf").GetTransform();
    EXPECT_NE(before.Position(), Vector3{});
    EXPECT_NE(before.LossyScale(), Vector3{});
    EXPECT_NE(before.Rotation().w, 0.0f);
    c.change(read);
    c.change(twin);
    const Transform& got = read.Object(c.leafAfter).GetTransform();
    const Transform& fresh = twin.Object(c.leafAfter).GetTransform();
    // No tolerance is given: both scenes start from the same data and go through the same change,
    // so any difference means the earlier reads left something behind.
    EXPECT_EQ(got.Position(), fresh.Position()) << c.leafAfter;
    EXPECT_EQ(got.Rotation(), fresh.Rotation()) << c.leafAfter;
    EXPECT_EQ(got.LossyScale(), fresh.LossyScale()) << c.leafAfter;
  }
}

TEST(TransformTurn, TurnAboutUpTurnsAboutTheObjectsOwnUpAxis) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "Level"}, {"name": "Rolled", "rotation": [0, 0, 90]}])");
  TestEngine engine(data);
  Transform& level = engine.Object("Level").GetTransform();
  level.TurnAboutUp(90);
  ExpectNear(level.Forward(), {1, 0, 0}, "level forward");
  ExpectNear(level.LocalEulerAngles(), {0, 90, 0}, "level angles", 2e-3f);
  // Rolled a quarter about forward, its own up is world -x; turning about it lifts forward up.
  Transform& rolled = engine.Object("Rolled").GetTransform();
  ExpectNear(rolled.Up(), {-1, 0, 0}, "rolled up");
  rolled.TurnAboutUp(90);
  // Tells the two axes apart: a turn about world up would have taken forward to (1, 0, 0).
  ExpectNear(rolled.Forward(), {0, 1, 0}, "rolled forward");
}

struct EulerCase {
  Vector3 given;
  Vector3 read;
};

TEST(QuaternionEuler, AnglesReadBackInTheRangeZeroTo360) {
  // Angles outside the range come back shifted by a full turn: -30 reads as 330, -90 as 270 and
  // 370 as 10.
  const EulerCase cases[] = {
      {{30, 45, 60}, {30, 45, 60}}, {{-30, 0, 0}, {330, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
      {{10, 370, 0}, {10, 10, 0}},  {{0, 0, 0}, {0, 0, 0}},
  };
  for (const EulerCase& c : cases) {
    const Vector3 read = Quaternion::Euler(c.given).EulerAngles();
    // The comparison does not wrap around, so an angle of 0 that read back as nearly 360 would
    // fail.
    ExpectNear(read, c.read, "euler", 2e-3f);
  }
}

// The order shows in the first check: pitching takes forward to -y, where yaw leaves it. Yaw first
// would take it to +x, which pitch then leaves alone.
TEST(QuaternionEuler, AppliesRollThenPitchThenYaw) {
  // Pitch down by a quarter then yaw a quarter: forward ends along world -y.
  ExpectNear(Quaternion::Euler({90, 90, 0}) * Vector3::Forward(), {0, -1, 0}, "pitch then yaw");
  ExpectNear(Quaternion::Euler({0, 90, 0}) * Vector3::Right(), {0, 0, -1}, "yaw right");
  ExpectNear(Quaternion::Euler({-90, 0, 0}) * Vector3::Forward(), {0, 1, 0}, "pitch up");
  // Roll takes up to -x and yaw then takes that to +z. In the other order yaw would leave up
  // alone, and the result would stay at -x.
  ExpectNear(Quaternion::Euler({0, 90, 90}) * Vector3::Up(), {0, 0, 1}, "roll then yaw");
}

}  // namespace
