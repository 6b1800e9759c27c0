/*
 * Checks that a base collects the cylinders below it in hierarchy order, whether active or not,
 * and that resetting it empties its holes. The fixture builds one nested tree for both tests, in
 * which angles, nesting and active flags differ, so a wrong order or a skipped cylinder shows up
 * in the list.
 */
#include "game/stations/CylinderBase.h"

#include <gtest/gtest.h>

#include "game/stations/CylinderTestWorld.h"

namespace {

using nlohmann::json;

// The fall curve starts at height 3 and ends at 1, so a cylinder back at 3 is one that has been
// reset. The angle only turns the object.
json Hole(const std::string& name, bool active, float angle, json children = json::array()) {
  return {{"name", name},
          {"active", active},
          {"rotation", {0, angle, 0}},
          {"components",
           {{{"type", "Cylinder"},
             {"_fallTime", "FallTime"},
             {"_fallAnimation", {{"keys", {{0, 3}, {1, 1}}}}}}}},
          {"children", std::move(children)}};
}

class CylinderBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Assets({{"FallTime", {{"type", "FloatVariable"}, {"_value", 0}}}});
    // Hierarchy order, not angle: C stands at 0 degrees but comes third.
    world.Scene(json::array(
        {{{"name", "Base"},
          {"components",
           {{{"type", "CylinderBase"}, {"_colorsByDegrees", {{1, 0, 0, 1}, {0, 1, 0, 1}}}}}},
          {"children",
           {Hole("A", false, 90),
            {{"name", "Ring"}, {"children", {Hole("B", true, 180, {Hole("C", false, 0)})}}},
            Hole("D", false, 270)}}}}));
    world.Start();
  }
  CylinderBase& Base() { return world.Get<CylinderBase>("Base"); }

  CylinderTestWorld world;
};

TEST_F(CylinderBaseTest, ListsCylindersInHierarchyOrderInactiveOnesIncluded) {
  std::vector<std::string> names;
  // Ring has no cylinder of its own, yet the search must pass through it to reach B, and through B
  // to reach C.
  for (const auto& cylinder : Base().CylindersByDegrees())
    names.push_back(cylinder->Object().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));
  ASSERT_EQ(Base().ColorsByDegrees().size(), 2u);
  EXPECT_EQ(Base().ColorsByDegrees()[1], (platform::Color{0, 1, 0, 1}));
}

TEST_F(CylinderBaseTest, ResetEmptiesEveryHole) {
  world.Frames(1);
  // Makes the cylinders fall first, so that the reset has something to undo, as only B is active
  // in the scene data.
  for (const auto& cylinder : Base().CylindersByDegrees()) cylinder->Fall();
  Base().Reset();
  for (const auto& cylinder : Base().CylindersByDegrees()) {
    EXPECT_FALSE(cylinder->Object().IsActiveSelf()) << cylinder->Object().Name();
    EXPECT_FLOAT_EQ(cylinder->GetTransform().Position().y, 3) << cylinder->Object().Name();
  }
}

}  // namespace
