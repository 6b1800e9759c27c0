/*
 * Checks the cylinder's fall, its reset and its colour in a small scene built from JSON. Each test
 * calls Build first, since that writes the data and starts the engine that the lookups go through,
 * then calls a method on the Cylinder component and steps frames by hand. Heights, active flags
 * and the cap's animator state are read back from the live scene, so a test sees what the
 * component did to the objects.
 */
#include "game/stations/Cylinder.h"

#include <gtest/gtest.h>

#include "game/stations/CylinderTestWorld.h"
#include "platform/animation/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using nlohmann::json;

// A hole whose parent stands at world height 1; the cylinder falls from local 2 to local 0.
class CylinderTest : public ::testing::Test {
 protected:
  void Build(float fallTime, bool active = false, bool capped = true) {
    // In these brace lists a run of pairs that each start with a string becomes a JSON object and
    // other lists become arrays, so "curves" holds one object and "keys" stays [[0, 1], [0.5, 2]].
    world.Assets(
        {{"FallTime", {{"type", "FloatVariable"}, {"_value", fallTime}}},
         {"Red", {{"type", "Material"}, {"color", {1, 0, 0, 1}}}},
         {"Blue", {{"type", "Material"}, {"color", {0, 0, 1, 1}}}},
         {"CapPop",
          {{"type", "AnimationClip"},
           {"length", 0.5},
           {"curves",
            {{{"path", ""}, {"property", "localScale.y"}, {"keys", {{0, 1}, {0.5, 2}}}}}}}}});
    json scene = json::parse(R"([{"name": "Hole", "position": [3, 1, 4], "children": [
      {"name": "Cylinder", "position": [0.5, 2, -0.5],
       "components": [{"type": "Cylinder", "_fallTime": "FallTime",
                       "_fallAnimation": {"keys": [[0, 2], [1, 0]]},
                       "_capAnimator": "Hole/Cylinder/Cap"}],
       "children": [
         {"name": "Body", "components": [
           {"type": "MeshRenderer", "mesh": "cylinder", "materials": ["Red", "Blue"]}]},
         {"name": "Cap", "active": false, "components": [
           {"type": "Animator", "triggers": ["Play"], "defaultState": "Closed", "states": [
             {"name": "Closed", "transitions": [{"to": "Pop", "trigger": "Play"}]},
             {"name": "Pop", "clip": "CapPop"}]}]}]}]}])");
    // The edits come before the scene is written out and started; a change to this JSON value
    // afterwards would not reach the running scene.
    scene[0]["children"][0]["active"] = active;
    if (!capped) scene[0]["children"][0]["components"][0].erase("_capAnimator");
    world.Scene(scene);
    world.Start();
  }
  Cylinder& TheCylinder() { return world.Get<Cylinder>("Hole/Cylinder"); }
  platform::SceneObject& Object() { return world.Object("Hole/Cylinder"); }
  float LocalHeight() { return Object().GetTransform().LocalPosition().y; }
  bool CapActive() { return world.Object("Hole/Cylinder/Cap").IsActiveSelf(); }
  const std::string& CapState() {
    return world.Get<platform::Animator>("Hole/Cylinder/Cap").CurrentState();
  }

  CylinderTestWorld world;
};

TEST_F(CylinderTest, FallFollowsTheCurveInLocalHeightThenStartsTheCap) {
  Build(0.5f);
  world.Frames(1, 0.25f);
  TheCylinder().Fall();
  EXPECT_TRUE(Object().IsActiveSelf());
  EXPECT_FLOAT_EQ(LocalHeight(), 2);  // first pass in the frame of the call, at t = 0
  world.Frames(1, 0.25f);
  // 0.25 s of a 0.5 s fall is curve time 0.5, halfway between the keys 2 and 0.
  EXPECT_FLOAT_EQ(LocalHeight(), 1);
  EXPECT_FALSE(CapActive());
  world.Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(LocalHeight(), 0);
  EXPECT_TRUE(CapActive());
  // One more frame gives the animator the chance to act on the trigger set at the landing.
  world.Frames(1, 0.25f);
  EXPECT_EQ(CapState(), "Pop") << "the landing fired the cap's Play trigger";
  const platform::Vector3 local = Object().GetTransform().LocalPosition();
  EXPECT_FLOAT_EQ(local.x, 0.5f);
  EXPECT_FLOAT_EQ(local.z, -0.5f);
}

class CylinderZeroFallTest : public CylinderTest, public ::testing::WithParamInterface<float> {};

TEST_P(CylinderZeroFallTest, FallTimeOfZeroOrLessLandsInTheFrameOfFall) {
  Build(GetParam());
  world.Frames(1);
  // No frame runs between this call and the height check, so the whole fall, the landing and the
  // cap's start must happen inside Fall.
  TheCylinder().Fall();
  EXPECT_FLOAT_EQ(LocalHeight(), 0);
  EXPECT_TRUE(CapActive());
  world.Frames(1);
  EXPECT_EQ(CapState(), "Pop");
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, CylinderZeroFallTest, ::testing::Values(0.0f, -1.0f));

TEST_F(CylinderTest, WithoutACapAnimatorTheFallJustLands) {
  Build(0.25f, false, false);
  world.Frames(1, 0.25f);
  TheCylinder().Fall();
  world.Frames(2, 0.25f);
  EXPECT_FLOAT_EQ(LocalHeight(), 0);
  EXPECT_FALSE(CapActive());
  // rfind with position 0 can match only at the start, so a result of 0 means the line begins with
  // "error", and other results pass.
  for (const auto& line : world.Take()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

TEST_F(CylinderTest, ResetHidesItAtTheRestHeightInWorldSpace) {
  Build(0, true);
  world.Frames(1);
  // With a fall time of 0 this lands at local 0, world height 1. The cylinder began at world
  // height 3, so the 2 checked below can come only from Reset.
  TheCylinder().Fall();
  TheCylinder().Reset();
  EXPECT_FALSE(Object().IsActiveSelf());
  const platform::Vector3 world_pos = Object().GetTransform().Position();
  EXPECT_FLOAT_EQ(world_pos.y, 2);    // the first key, as a world height
  EXPECT_FLOAT_EQ(LocalHeight(), 1);  // the parent stands at 1
  EXPECT_FLOAT_EQ(world_pos.x, 3.5f);
  EXPECT_FLOAT_EQ(world_pos.z, 3.5f);
}

TEST_F(CylinderTest, SetColorPaintsEveryOwnMaterialAndLeavesTheSharedOnes) {
  Build(0.5f);  // never active: the renderer is looked up on first use
  TheCylinder().SetColor({0, 1, 0, 1});
  auto& renderer = world.Get<platform::MeshRenderer>("Hole/Cylinder/Body");
  EXPECT_EQ(renderer.DrawnColor(0), (platform::Color{0, 1, 0, 1}));
  EXPECT_EQ(renderer.DrawnColor(1), (platform::Color{0, 1, 0, 1}));
  EXPECT_EQ(world.Asset<platform::Material>("Red").GetColor(), (platform::Color{1, 0, 0, 1}));
  // The colour stays through a reset.
  TheCylinder().Reset();
  EXPECT_EQ(renderer.DrawnColor(0), (platform::Color{0, 1, 0, 1}));
}

}  // namespace
