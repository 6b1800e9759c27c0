/*
 * Drops a covered object onto a floor and checks that its replacement appears in the same place,
 * with the same turn and under the same parent. The scene is stepped through real physics
 * contacts, then the parent's only child is compared with the last pose noted.
 */
#include "game/feedback/ReplaceOnTouch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

TEST(ReplaceOnTouchTest, TheReplacementTakesThePlaceUnderTheSameParent) {
  DataDir data;
  // The parent is shifted and turned by 30 degrees, and the child by a further 45, so local and
  // world poses differ and mixing them up would show in the result.
  data.Game(R"({"boot": "Drop"})")
      .Template("Flat", R"({"name": "Flat", "scale": [1, 0.2, 1]})")
      .Scene("Drop", R"([
        {"name": "Ground", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "size": [8, 1, 8]}, {"type": "Floor"}]},
        {"name": "Loose", "position": [1, 0, 0], "rotation": [0, 30, 0], "children": [
          {"name": "Cover", "position": [0.5, 0.5, 0], "rotation": [0, 45, 0], "components": [
            {"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
            {"type": "ReplaceOnTouch", "_replaceObject": "Flat"}]}]}])");
  TestEngine engine(data, "Drop");
  auto& loose = engine.Object("Loose");
  platform::Vector3 lastPosition;
  platform::Quaternion lastRotation;
  for (int i = 0; i < 60 && loose.Children().size() == 1; ++i) {
    const auto& cover = loose.Children().front()->GetTransform();
    lastPosition = cover.Position();
    lastRotation = cover.Rotation();
    engine.RunFrames(1, 0.0625f);
  }
  ASSERT_EQ(loose.Children().size(), 1u) << "the cover is gone and one replacement is there";
  const auto& flat = loose.Children().front();
  EXPECT_NE(flat->Name(), "Cover");
  EXPECT_EQ(engine.Capture().Lines("destroy").size(), 1u);
  // The fall is straight down: x, z and the turn are the cover's; it stood a frame ago higher.
  const platform::Vector3 at = flat->GetTransform().Position();
  EXPECT_NEAR(at.x, lastPosition.x, 1e-4);
  EXPECT_NEAR(at.z, lastPosition.z, 1e-4);
  EXPECT_LE(at.y, lastPosition.y);
  // The ground's top is at y = 0 and the box is 0.5 high, so its centre comes to rest near 0.25.
  EXPECT_NEAR(at.y, 0.25f, 0.1f) << "resting on the ground";
  const platform::Quaternion rot = flat->GetTransform().Rotation();
  // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation, hence
  // the absolute value.
  EXPECT_NEAR(std::fabs(rot.x * lastRotation.x + rot.y * lastRotation.y + rot.z * lastRotation.z +
                        rot.w * lastRotation.w),
              1, 1e-4);
}

}  // namespace
