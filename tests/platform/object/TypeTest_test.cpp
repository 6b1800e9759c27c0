/*
 * Checks IsA on the components of one object loaded from a scene, asking about final classes first
 * and then about the bases they share.
 */
#include "platform/object/TypeTest.h"

#include <gtest/gtest.h>

#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIRect.h"
#include "support/TestSupport.h"

using platform::Camera;
using platform::Component;
using platform::IsA;
using platform::MeshRenderer;
using platform::Tracked;
using platform::UIRect;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A final class is told by its type alone, a base class by what derives from it.
TEST(TypeTest, TellsAComponentsOwnFinalClassAndItsBases) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "components": [
    {"type": "MeshRenderer", "mesh": "cube"}, {"type": "Camera"}, {"type": "UIRect"}]}])");
  TestEngine engine(data);
  const auto& components = engine.Object("A").Components();
  // An ASSERT, not an EXPECT: with fewer than three components the indexing below would read past
  // the end, so the test must stop here.
  ASSERT_EQ(components.size(), 3u);
  // Held as Component references, so the static type gives nothing away and IsA has to tell from
  // the object itself. The indexes follow the order of the scene's list.
  const Component& mesh = *components[0];
  const Component& camera = *components[1];
  const Component& rect = *components[2];
  EXPECT_TRUE(IsA<MeshRenderer>(mesh));
  EXPECT_FALSE(IsA<MeshRenderer>(camera));
  EXPECT_FALSE(IsA<MeshRenderer>(rect));
  EXPECT_TRUE(IsA<Camera>(camera));
  EXPECT_FALSE(IsA<Camera>(mesh));
  EXPECT_TRUE(IsA<UIRect>(rect));
  EXPECT_FALSE(IsA<UIRect>(camera));
  for (const auto& c : components) {
    EXPECT_TRUE(IsA<Component>(*c));
    EXPECT_TRUE(IsA<Tracked>(*c));
  }
}

}  // namespace
