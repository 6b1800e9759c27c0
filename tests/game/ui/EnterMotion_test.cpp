/*
 * Checks that a hidden panel and backdrop replay their entrance each time they are activated. The
 * scene starts both inactive; the test activates them, looks at scale and alpha before a frame
 * runs, again midway and again past the half second, then hides them and repeats the lot.
 */
#include "game/ui/EnterMotion.h"

#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A panel that grows in and a backdrop that fades in, both hidden until shown, over half a
// second each.
DataDir Screen() {
  DataDir data;
  data.Game(R"({"boot": "Result"})").Scene("Result", R"([
      {"name": "Backdrop", "active": false, "components": [{"type": "UIRect"},
        {"type": "CanvasGroup"}, {"type": "EnterMotion", "_fade": true, "_time": 0.5}]},
      {"name": "Panel", "active": false, "components": [{"type": "UIRect"},
        {"type": "EnterMotion", "_fromScale": 0.5, "_time": 0.5}]}])");
  return data;
}

TEST(EnterMotionTest, EachShowingComesInFromItsFirstPoseToFullOverItsTime) {
  TestEngine engine(Screen(), "Result");
  auto& panel = engine.Object("Panel");
  auto& backdrop = engine.Object("Backdrop");
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first showing" : "shown again");
    panel.SetActive(true);
    backdrop.SetActive(true);
    EXPECT_EQ(panel.GetTransform().LocalScale().x, 0.5f) << "not in one frame";
    EXPECT_EQ(backdrop.GetComponent<platform::CanvasGroup>()->Alpha(), 0);
    // Two frames of 0.125 s reach 0.25 s of the 0.5 s motion, so both are strictly under way.
    engine.RunFrames(2, 0.125f);
    EXPECT_GT(panel.GetTransform().LocalScale().x, 0.5f);
    EXPECT_GT(backdrop.GetComponent<platform::CanvasGroup>()->Alpha(), 0);
    EXPECT_LT(backdrop.GetComponent<platform::CanvasGroup>()->Alpha(), 1);
    // 0.625 s in all, one frame more than the motion needs; the exact comparisons hold because the
    // motion ends on its full pose.
    engine.RunFrames(3, 0.125f);
    EXPECT_EQ(panel.GetTransform().LocalScale().x, 1);
    EXPECT_EQ(backdrop.GetComponent<platform::CanvasGroup>()->Alpha(), 1);
    EXPECT_EQ(backdrop.GetTransform().LocalScale().x, 1) << "a fade alone keeps its size";
    panel.SetActive(false);
    backdrop.SetActive(false);
  }
}

}  // namespace
