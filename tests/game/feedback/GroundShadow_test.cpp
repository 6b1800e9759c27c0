/*
 * Checks where a ground shadow lies, how wide it is and when it is drawn. Each frame it follows
 * its target sideways and takes its height from a fixed ground level or, when casting down, from
 * the surface found below the target. It narrows with the target's height, and its renderer
 * follows the target's activity. The tests build a small level, move or switch an object, run one
 * frame and read the shadow's transform or renderer.
 */
#include "game/feedback/GroundShadow.h"

#include <gtest/gtest.h>

#include "platform/object/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

TEST(GroundShadowTest, LiesOnTheGroundUnderItsTargetAndNarrowsAsItRises) {
  DataDir data;
  data.Game(R"({"boot": "Level"})").Scene("Level", R"([
      {"name": "Ball", "position": [1, 0.5, 2]},
      {"name": "Shadow", "scale": [2, 0.01, 2], "components": [{"type": "GroundShadow",
        "_target": "Ball", "_groundHeight": 0.5, "_fadeHeight": 4}]}])");
  TestEngine engine(data, "Level");
  platform::Transform& shadow = engine.Object("Shadow").GetTransform();
  // No frame has been run yet: the shadow is in place as soon as the level has started.
  EXPECT_EQ(shadow.Position().x, 1);
  EXPECT_EQ(shadow.Position().z, 2);
  EXPECT_EQ(shadow.LocalScale().x, 2) << "full size with the target on the ground";

  // The ball is 2 above the ground level of 0.5, half the fade height of 4. Width falls from full
  // to half over that height, so it is 0.75 here, and 2 times 0.75 is 1.5. The thickness in y is
  // left alone.
  engine.Object("Ball").GetTransform().SetPosition({-3, 2.5f, 4});
  engine.RunFrames(1);
  EXPECT_EQ(shadow.Position().x, -3);
  EXPECT_EQ(shadow.Position().y, 0.5f) << "stays on the ground";
  EXPECT_EQ(shadow.Position().z, 4);
  EXPECT_EQ(shadow.LocalScale().x, 1.5f) << "half way up: three quarters wide";
  EXPECT_EQ(shadow.LocalScale().y, 0.01f);

  // Far past the fade height the factor stops at one half, so 2 becomes 1.
  engine.Object("Ball").GetTransform().SetPosition({0, 40, 0});
  engine.RunFrames(1);
  EXPECT_EQ(shadow.LocalScale().z, 1) << "never narrower than half";
}

TEST(GroundShadowTest, IsDrawnOnlyWhileItsTargetIsActive) {
  DataDir data;
  data.Game(R"({"boot": "Level"})").Scene("Level", R"([
      {"name": "Cover", "active": false, "position": [0, 2, 0]},
      {"name": "Shadow", "components": [{"type": "MeshRenderer", "mesh": "cylinder"},
        {"type": "GroundShadow", "_target": "Cover"}]}])");
  TestEngine engine(data, "Level");
  const platform::MeshRenderer& renderer =
      *engine.Object("Shadow").GetComponent<platform::MeshRenderer>();
  // The shadow's renderer is what gets switched, and it is already off at the start, before any
  // frame is run.
  EXPECT_FALSE(renderer.IsEnabled()) << "no shadow under a hidden cover";
  engine.Object("Cover").SetActive(true);
  engine.RunFrames(1);
  EXPECT_TRUE(renderer.IsEnabled());
  engine.Object("Cover").SetActive(false);
  engine.RunFrames(1);
  EXPECT_FALSE(renderer.IsEnabled());
}

TEST(GroundShadowTest, CastDownItLiesOnWhatIsBelowTheTargetElseOnTheGround) {
  // A box whose top is at 0.6 passes under a cover held at 2.3.
  DataDir data;
  data.Game(R"({"boot": "Level"})").Scene("Level", R"([
      {"name": "Cover", "position": [0, 2.3, 0]},
      {"name": "Box", "position": [4, 0, 0], "components": [
        {"type": "BoxCollider", "center": [0, 0.3, 0], "size": [1, 0.6, 1]}]},
      {"name": "Shadow", "scale": [1, 0.01, 1], "components": [{"type": "GroundShadow",
        "_target": "Cover", "_groundHeight": 0.01, "_fadeHeight": 0, "_castDown": true,
        "_lift": 0.125}]}])");
  TestEngine engine(data, "Level");
  platform::Transform& shadow = engine.Object("Shadow").GetTransform();
  // The box spans x from 3.5 to 4.5, clear of the cover at 0. The bare ground height is used,
  // without the lift.
  EXPECT_EQ(shadow.Position().y, 0.01f) << "nothing below: the ground";
  // The box now spans x from -0.25 to 0.75, so it is under the cover, though its centre is not.
  engine.Object("Box").GetTransform().SetPosition({0.25f, 0, 0});
  engine.RunFrames(1);
  // The collider's centre at 0.3 plus half its size of 0.6 puts the top at 0.6; the lift of 0.125
  // makes 0.725.
  EXPECT_NEAR(shadow.Position().y, 0.725f, 1e-4f) << "on the box's top, lifted";
  EXPECT_EQ(shadow.Position().x, 0) << "under the cover, not the box";
  engine.Object("Box").GetTransform().SetPosition({4, 0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(shadow.Position().y, 0.01f);
}

TEST(GroundShadowTest, ALoosePropCarriesItsShadowFlatUnderItThroughItsOwnCollider) {
  // The shadow is a child of a tumbling prop with a collider of its own: the ray passes out of
  // the prop and finds the floor, and the shadow lies flat however the prop turns.
  DataDir data;
  data.Game(R"({"boot": "Level"})").Scene("Level", R"([
      {"name": "Prop", "position": [1, 2, 0], "rotation": [40, 0, 30], "components": [
        {"type": "BoxCollider", "size": [1, 1, 1]}], "children": [
        {"name": "Shadow", "components": [{"type": "GroundShadow", "_target": "Prop",
          "_castDown": true, "_groundHeight": -5, "_lift": 0.125}]}]},
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 0.25, 10]}]}])");
  TestEngine engine(data, "Level");
  engine.RunFrames(1);
  const platform::Transform& shadow = engine.Object("Prop/Shadow").GetTransform();
  // The floor's top is at 0.125, half its thickness, and the lift adds 0.125. With the fallback
  // ground at -5, a ray that missed the floor would show at once.
  EXPECT_NEAR(shadow.Position().y, 0.25f, 1e-4f) << "on the floor's top, lifted";
  EXPECT_NEAR(shadow.Position().x, 1, 1e-4f);
  // This is the rotation in the world, not relative to the prop; a w of 1 in a unit quaternion
  // means no turn at all.
  const platform::Quaternion flat = shadow.Rotation();
  EXPECT_NEAR(flat.w, 1, 1e-4f) << "lies flat under a turned parent";
}

}  // namespace
