#include "game/feedback/GroundShadow.h"

#include <gtest/gtest.h>

#include "platform/object/Transform.h"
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
  EXPECT_EQ(shadow.Position().x, 1);
  EXPECT_EQ(shadow.Position().z, 2);
  EXPECT_EQ(shadow.LocalScale().x, 2) << "full size with the target on the ground";

  engine.Object("Ball").GetTransform().SetPosition({-3, 2.5f, 4});
  engine.RunFrames(1);
  EXPECT_EQ(shadow.Position().x, -3);
  EXPECT_EQ(shadow.Position().y, 0.5f) << "stays on the ground";
  EXPECT_EQ(shadow.Position().z, 4);
  EXPECT_EQ(shadow.LocalScale().x, 1.5f) << "half way up: three quarters wide";
  EXPECT_EQ(shadow.LocalScale().y, 0.01f);

  engine.Object("Ball").GetTransform().SetPosition({0, 40, 0});
  engine.RunFrames(1);
  EXPECT_EQ(shadow.LocalScale().z, 1) << "never narrower than half";
}

}  // namespace
