#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

TEST(CameraTest, OnAScreenNarrowerThanItsMinimumAspectTheViewWidensToKeepItsWidth) {
  DataDir data;
  data.Game(R"({"boot": "View"})").Scene("View", R"([
      {"name": "Framed", "components": [{"type": "Camera", "fov": 40, "minAspect": 0.5}]},
      {"name": "Plain", "components": [{"type": "Camera", "fov": 40}]}])");
  TestEngine engine(data, "View");
  const platform::Camera& framed = *engine.Object("Framed").GetComponent<platform::Camera>();
  const platform::Camera& plain = *engine.Object("Plain").GetComponent<platform::Camera>();
  const struct {
    float aspect;
    float framedFov;
  } cases[] = {
      {1, 40},              // wider than the minimum: as authored
      {0.5f, 40},           // at it
      {0.25f, 72.104777f},  // half as wide: tan of the half angle doubles
      {0, 40},              // no screen to frame for
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(framed.FovFor(c.aspect), c.framedFov, 1e-4f) << c.aspect;
    EXPECT_EQ(plain.FovFor(c.aspect), 40) << "without a minimum the same on every screen";
  }
}

}  // namespace
