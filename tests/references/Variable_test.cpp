/*
 * Plays a small scene through SceneHarness to check that variables and sets take their first
 * values from asset data and then change through a listener's responses. Raising Go reaches the
 * VoidListener, which calls into the Speed and Weights assets; the test then reads those assets
 * and the trace.
 */
#include "references/Variable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/VoidEvent.h"
#include "references/RuntimeSet.h"
#include "support/SceneHarness.h"

using Quorvel::ReferenceSystem::FloatVariable;

namespace {

// The stored value comes from data; a response list sets it; nothing is raised.
TEST(Variable, StartsFromItsDataAndResponsesSetItSilently) {
  SceneHarness world;
  world.Assets(R"({"Speed": {"type": "FloatVariable", "_value": 1.5},
                   "Unset": {"type": "FloatVariable"},
                   "Weights": {"type": "FloatSet", "Items": [1, 2]},
                   "Go": {"type": "VoidEvent"}})");
  world.Scene("Main", R"({"objects": [{"name": "Wire", "components": [
    {"type": "VoidListener", "_channel": "Go", "_responses": [
      {"asset": "Speed", "call": "SetValue", "arg": 4},
      {"asset": "Weights", "call": "Add", "arg": 3},
      {"asset": "Weights", "call": "Remove", "arg": 1}]}]}]})");
  world.Start("Main");
  auto& speed = world.Asset<FloatVariable>("Speed");
  auto& weights = world.Asset<FloatSet>("Weights");
  EXPECT_EQ(speed.Value(), 1.5f);
  EXPECT_EQ(world.Asset<FloatVariable>("Unset").Value(), 0.0f);
  EXPECT_EQ(weights.Items, (std::vector<float>{1, 2}));

  world.Asset<Quorvel::Event::VoidEvent>("Go").Raise();
  EXPECT_EQ(speed.Value(), 4.0f);
  // [1, 2] gains 3 and loses 1, which leaves [2, 3].
  EXPECT_EQ(weights.Items, (std::vector<float>{2, 3}));
  // Go is the only raise in the trace, so SetValue told no one of the change.
  EXPECT_EQ(world.LinesOf("raise"), std::vector<std::string>{"raise Go"});
}

}  // namespace
