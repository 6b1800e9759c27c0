/*
 * Checks two lookups over loaded scenes. Found collects the components of a type once and then
 * answers by their present state, while PerScene holds a bundle for each loaded scene and rebuilds
 * when that set changes. Both tests run on the same small scene, whose second probe sits under a
 * parent so that it can be switched off from above.
 */
#include "app/autoplay/PlayerSupport.h"

#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

using app::autoplay::Found;
using app::autoplay::PerScene;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

const DataDir kTwoProbes = DataDir().Scene("Boot", R"([
  {"name": "A", "components": [{"type": "TestProbe", "label": "a", "logFrames": false}]},
  {"name": "Group", "children": [
    {"name": "B", "components": [{"type": "TestProbe", "label": "b", "logFrames": false}]}]}])");

// The bundle for PerScene: Refresh fills it through Bind, which is handed the scene.
struct Probes {
  Found<testsupport::TestProbe> all;
  void Bind(const platform::Scene& scene) { all.Collect(scene); }
};

// Bound once, the lookup still answers for what is active now, in hierarchy order, and lets go
// of what is destroyed.
TEST(Found, FirstActiveFollowsActivityAndDestruction) {
  TestEngine engine(kTwoProbes);
  Found<testsupport::TestProbe> found;
  found.Collect(*engine->Scenes().front());
  ASSERT_NE(found.FirstActive(), nullptr);
  EXPECT_EQ(found.FirstActive()->Label(), "a");

  engine.Object("A").SetActive(false);
  ASSERT_NE(found.FirstActive(), nullptr);
  EXPECT_EQ(found.FirstActive()->Label(), "b");
  // FirstAny passes over activity, so the inactive A still comes first.
  EXPECT_EQ(found.FirstAny()->Label(), "a");

  // B's own flag stays on; its inactive parent is enough to rule it out.
  engine.Object("Group").SetActive(false);
  EXPECT_EQ(found.FirstActive(), nullptr);

  engine.Object("Group").SetActive(true);
  engine->Destroy(engine.Object("Group"));
  // The destruction is given a frame to take effect before the lookup is asked again.
  engine.RunFrames(1);
  EXPECT_EQ(found.FirstActive(), nullptr);
  ASSERT_NE(found.FirstAny(), nullptr);
  EXPECT_EQ(found.FirstAny()->Label(), "a");
}

TEST(PerScene, BindsAgainOnlyWhenTheLoadedScenesChange) {
  TestEngine engine(DataDir(kTwoProbes).Scene("Other", "[]"));
  PerScene<Probes> scenes;
  EXPECT_TRUE(scenes.Refresh(engine.Get()));
  EXPECT_FALSE(scenes.Refresh(engine.Get()));
  ASSERT_EQ(scenes.All().size(), 1u);
  EXPECT_NE(scenes.All().front().bundle.all.FirstActive(), nullptr);

  engine->LoadScene("Other");
  engine.RunFrames(1);
  EXPECT_TRUE(scenes.Refresh(engine.Get()));
  ASSERT_EQ(scenes.All().size(), 1u);
  // The one entry now belongs to the empty scene, so the probes of the scene before it are gone.
  EXPECT_EQ(scenes.All().front().bundle.all.FirstActive(), nullptr);
}

}  // namespace
