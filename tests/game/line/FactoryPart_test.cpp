/*
 * Checks how a part hands its index to the components around it, resets them on request and
 * publishes itself when it is the current one. PartProbe stands in for those components and logs
 * each call. The part gathers its resettables on creation, and the tests change the hierarchy
 * afterwards to show that this list stays as it was. Publishing depends on the shared CurPart
 * variable, which the tests set directly.
 */
#include "game/line/FactoryPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/line/IResettable.h"
#include "game/line/ISettable.h"
#include "platform/base/Log.h"
#include "platform/object/SceneObject.h"
#include "references/Variable.h"
#include "support/SceneHarness.h"

using Quorvel::ReferenceSystem::FloatVariable;

namespace {

// Logs "<object> reset" and "<object> set <index>".
class PartProbe : public platform::Component, public IResettable, public ISettable {
 public:
  // The probe has no settings, but the scene loader still needs a description of the type.
  static void Describe(platform::TypeBuilder<PartProbe>&) {}
  void Reset() override { platform::Log::Info(Object().Name() + " reset"); }
  void Set(int index) override {
    platform::Log::Info(Object().Name() + " set " + std::to_string(index));
  }
};
// Makes the probe available by its name as a component type in the scene JSON below.
TF_REGISTER_COMPONENT(PartProbe);

constexpr const char* kAssets = R"({
  "CurPart": {"type": "FloatVariable", "_value": 0},
  "Published": {"type": "FactoryPartEvent"}
})";

class FactoryPartTest : public ::testing::Test {
 protected:
  void Load(const std::string& objects) {
    world.Assets(kAssets);
    // Takes one or more JSON objects separated by commas, without the surrounding brackets.
    world.Scene("Level", "{\"objects\": [" + objects + "]}");
    world.Start("Level");
    curPart = &world.Asset<FloatVariable>("CurPart");
  }
  FactoryPart& Part(const std::string& path) { return world.Get<FactoryPart>("Level", path); }
  std::vector<std::string> Logs() { return world.LinesOf("log"); }

  SceneHarness world;
  FloatVariable* curPart = nullptr;
};

// A part with a probe on itself, one on an active child and one under an inactive child.
constexpr const char* kPartWithProbes = R"({"name": "Part", "components": [
    {"type": "FactoryPart", "_index": 2, "_curPart": "CurPart", "_onFactoryPartPublished": "Published"},
    {"type": "PartProbe"}], "children": [
  {"name": "Hidden", "active": false, "children": [
    {"name": "Deep", "components": [{"type": "PartProbe"}]}]},
  {"name": "Ring", "components": [{"type": "PartProbe"}]}]})";

TEST_F(FactoryPartTest, EverySettableLearnsTheIndexButOnlyActiveOnesAreReset) {
  Load(kPartWithProbes);
  // The order is the part itself, then its children depth first, so Deep under the inactive Hidden
  // comes before Ring.
  EXPECT_EQ(Logs(),
            (std::vector<std::string>{"log Part set 2", "log Deep set 2", "log Ring set 2"}));
  // Part and Ring. Deep is left out because its parent was inactive when the list was made.
  EXPECT_EQ(Part("Part").Resettables().size(), 2u);

  // Deep is active from here on, yet Reset does not reach it.
  world.Object("Level", "Part/Hidden").SetActive(true);
  world.TakeLines();
  Part("Part").Reset();
  EXPECT_EQ(world.TakeLines(), (std::vector<std::string>{"0 log Part reset", "0 log Ring reset"}))
      << "the list is made once, on creation";
}

TEST_F(FactoryPartTest, OnlyTheCurrentPartPublishesItself) {
  // The delimiter j is needed because the text contains a closing parenthesis followed by a quote,
  // in "Print(object)", which would end a plain raw string.
  Load(std::string(kPartWithProbes) + R"j(, {"name": "Print", "components": [
    {"type": "ConsolePrinter"},
    {"type": "FactoryPartListener", "_channel": "Published", "_responses": [
      {"object": "Print", "component": "ConsolePrinter", "call": "Print(object)"}]}]})j");
  world.TakeLines();
  const struct {
    float value;
    bool publishes;
  } cases[] = {{0.0f, false}, {2.0f, true}, {2.5f, false}, {1.9999999f, false}};
  for (const auto& c : cases) {
    curPart->SetValue(c.value);
    Part("Part").PublishSelf();
    const auto lines = world.TakeLines();
    if (c.publishes)
      EXPECT_EQ(lines, (std::vector<std::string>{"0 raise Published Part", "0 log Part"}));
    else
      EXPECT_EQ(lines, std::vector<std::string>{}) << "value " << c.value;
  }
}

TEST_F(FactoryPartTest, TwoPartsWithTheCurrentIndexBothPublish) {
  Load(R"({"name": "A", "components": [{"type": "FactoryPart", "_index": 0, "_curPart": "CurPart",
            "_onFactoryPartPublished": "Published"}]},
          {"name": "B", "components": [{"type": "FactoryPart", "_index": 0, "_curPart": "CurPart",
            "_onFactoryPartPublished": "Published"}]})");
  // Each part compares only its own index with CurPart and knows nothing of the other, so equal
  // indices are not filtered here.
  Part("A").PublishSelf();
  Part("B").PublishSelf();
  EXPECT_EQ(world.LinesOf("raise"),
            (std::vector<std::string>{"raise Published A", "raise Published B"}));
}

TEST_F(FactoryPartTest, AResettableDestroyedLaterFailsAsANullReference) {
  Load(kPartWithProbes);
  // The list keeps its entry for the destroyed probe, so Reset throws instead of skipping it. The
  // frame gives the destruction time to take effect.
  world.GetEngine().Destroy(world.Object("Level", "Part/Ring"));
  world.RunFrames(1);
  EXPECT_THROW(Part("Part").Reset(), platform::NullReferenceError);
}

}  // namespace
