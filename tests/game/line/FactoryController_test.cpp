/*
 * Runs a FactoryController over small lines of parts and checks where the parts stand, which one
 * is current and what is raised. LineScene builds the level as JSON from a list of indices, Load
 * starts it, and Step requests a move and runs frames until its end is raised. Controller and
 * tests share two assets: the CurPart variable, whose value picks the current part, and the Parts
 * set, filled at the start and emptied on unload. A step waits, slides the parts left by the
 * offset, wraps the leaving part to the right end and raises MovingDone.
 */
#include "game/line/FactoryController.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/line/FactoryPart.h"
#include "game/line/FactoryPartSet.h"
#include "references/Variable.h"
#include "support/SceneHarness.h"

using Quorvel::ReferenceSystem::FloatVariable;

namespace {

// CurPart starts at 5, an index no line here has, so a 0 after loading shows that the controller
// has set it.
constexpr const char* kAssets = R"({
  "CurPart": {"type": "FloatVariable", "_value": 5},
  "Wait": {"type": "FloatVariable", "_value": 0.25},
  "Parts": {"type": "FactoryPartSet"},
  "MovingDone": {"type": "VoidEvent"},
  "Published": {"type": "FactoryPartEvent"}
})";

// A part at x with the given index; y and z are not the line's business.
std::string Part(int index, float x) {
  return R"({"name": "Part)" + std::to_string(index) + R"(", "position": [)" + std::to_string(x) +
         R"(, 0.5, -1], "components": [{"type": "FactoryPart", "_index": )" +
         std::to_string(index) +
         R"(, "_curPart": "CurPart", "_onFactoryPartPublished": "Published"}]})";
}

// A line of parts with the given indices at x = 0, 2, 4, ... (offset 2), a quarter second
// of wait and half a second of move at frames of an eighth of a second.
std::string LineScene(const std::vector<int>& indices) {
  // Builds two lists in step: `parts` holds the child objects and `paths` their quoted paths for
  // _factoryParts. For {0, 1} the paths are "Line/Part0", "Line/Part1" and x is 0 and 2. The index
  // also forms the object's name, so the indices must differ for a path to mean one part.
  std::string parts, paths;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    parts += (i ? ", " : "") + Part(indices[i], 2.0f * static_cast<float>(i));
    paths += std::string(i ? ", " : "") + "\"Line/Part" + std::to_string(indices[i]) + "\"";
  }
  return R"({"objects": [{"name": "Line", "components": [{"type": "FactoryController",
    "_factoryParts": [)" +
         paths + R"(], "_factoryPartSet": "Parts", "_curPart": "CurPart",
    "_moveOffset": {"_useConstant": true, "_constant": 2},
    "_moveDuration": {"_useConstant": true, "_constant": 0.5},
    "_moveWaitTime": {"_variable": "Wait"},
    "_onMovingPartsDone": "MovingDone"}], "children": [)" +
         parts + "]}]}";
}

class FactoryControllerTest : public ::testing::Test {
 protected:
  void Load(const std::vector<int>& indices) {
    world.Assets(kAssets);
    world.Scene("Level", LineScene(indices));
    // An eighth is exact in binary, so the frames add up to 0.25 and 0.5 without rounding and
    // positions can be compared with EXPECT_EQ.
    world.SetDeltaTime(0.125f);
    world.Start("Level");
    line = &world.Get<FactoryController>("Level", "Line");
    curPart = &world.Asset<FloatVariable>("CurPart");
  }
  // Requests one step and runs frames until it has raised its end; returns the frames taken.
  int Step() {
    line->MoveFactoryParts();
    // Counted from here, since earlier steps have left their own raise lines in the log.
    const std::size_t before = world.LinesOf("raise").size();
    // The limit, far above the 6 frames a step takes, turns a step that hangs into a failure.
    for (int frames = 1; frames <= 100; ++frames) {
      world.RunFrames(1);
      if (world.LinesOf("raise").size() > before) return frames;
    }
    ADD_FAILURE() << "the step never ended";
    return -1;
  }
  platform::Vector3 At(int index) {
    return world.Object("Level", "Line/Part" + std::to_string(index)).GetTransform().Position();
  }
  std::string PartName(FactoryPart* part) { return part ? part->Object().Name() : "none"; }

  SceneHarness world;
  FactoryController* line = nullptr;
  FloatVariable* curPart = nullptr;
};

TEST_F(FactoryControllerTest, CreationStartsAtPartZeroAndPublishesTheLine) {
  Load({0, 1, 2});
  EXPECT_EQ(curPart->Value(), 0.0f) << "whatever a previous level left in the variable";
  const auto& items = world.Asset<FactoryPartSet>("Parts").Items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].Get(), &world.Get<FactoryPart>("Level", "Line/Part2"));
}

TEST_F(FactoryControllerTest, ThreePartsStepOnePlaceAndTheLeavingPartWrapsToTheRightEnd) {
  Load({0, 1, 2});
  const std::vector<float> wantCurrent{1, 2, 0, 1};
  const std::vector<std::string> wantPart{"Part1", "Part2", "Part0", "Part1"};
  for (std::size_t step = 0; step < 4; ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    // Two frames of wait, then four of move; the end is raised in the frame the move ends.
    EXPECT_EQ(Step(), 6);
    EXPECT_EQ(curPart->Value(), wantCurrent[step]);
    EXPECT_EQ(PartName(line->CurrentPart()), wantPart[step]);
    // The layout is evenly spaced again: the current part at 0, the others at 2 and 4.
    const int current = static_cast<int>(wantCurrent[step]);
    // Walks the ring from the current part: with part 2 current, k = 0, 1, 2 gives parts 2, 0, 1
    // at x = 0, 2, 4.
    for (int k = 0; k < 3; ++k) {
      const platform::Vector3 p = At((current + k) % 3);
      EXPECT_EQ(p.x, 2.0f * static_cast<float>(k)) << "Part" << (current + k) % 3;
      EXPECT_EQ(p.y, 0.5f);
      EXPECT_EQ(p.z, -1.0f);
    }
  }
}

TEST_F(FactoryControllerTest, TheSendBackIsFinalOnceTheStepHasEnded) {
  Load({0, 1, 2});
  Step();
  // Part 0 has slid from 0 towards -2 and was then put at 4, the right end of three parts spaced
  // by 2.
  ASSERT_EQ(At(0).x, 4.0f);
  world.RunFrames(20);
  EXPECT_EQ(At(0).x, 4.0f) << "no tween of the step moves the wrapped part afterwards";
  EXPECT_EQ(At(1).x, 0.0f);
  EXPECT_EQ(At(2).x, 2.0f);
}

TEST_F(FactoryControllerTest, ASinglePartMovesLeftAndIsPutBackAtTwiceTheOffset) {
  Load({0});
  const float threeQuarters[] = {-1.5f, 2.5f};  // of the way from 0 to -2, then from 4 to 2
  for (int step = 0; step < 2; ++step) {
    line->MoveFactoryParts();
    // Two frames of wait and three of the four move frames: 0 - 1.5 = -1.5, and 4 - 1.5 = 2.5 in
    // the second step, which starts from the send-back place.
    world.RunFrames(5);
    EXPECT_EQ(At(0).x, threeQuarters[step]);
    world.RunFrames(1);
    EXPECT_EQ(At(0).x, 4.0f);
    EXPECT_EQ(curPart->Value(), 0.0f);
    EXPECT_EQ(PartName(line->CurrentPart()), "Part0");
  }
  EXPECT_EQ(world.LinesOf("raise"),
            (std::vector<std::string>{"raise MovingDone", "raise MovingDone"}));
}

TEST_F(FactoryControllerTest, NothingHappensAtTheRequestItself) {
  Load({0, 1, 2});
  line->MoveFactoryParts();
  world.RunFrames(2);
  EXPECT_EQ(At(1).x, 2.0f) << "the wait is still running";
  world.RunFrames(1);
  // The first of four move frames covers a quarter of the offset: 2 - 0.5.
  EXPECT_EQ(At(1).x, 1.5f);
}

TEST_F(FactoryControllerTest, CurrentPartTruncatesTheSharedValue) {
  Load({0, 1, 2});
  const struct {
    float value;
    const char* part;
  } cases[] = {{1.0f, "Part1"},
               {1.7f, "Part1"},
               {-0.5f, "Part0"},
               {2.0f, "Part2"},
               {3.0f, "none"},
               // Beyond the int range no part is current, and neither at NaN.
               {3e9f, "none"},
               {-3e9f, "none"},
               {std::numeric_limits<float>::quiet_NaN(), "none"}};
  for (const auto& c : cases) {
    curPart->SetValue(c.value);
    EXPECT_EQ(PartName(line->CurrentPart()), c.part) << "value " << c.value;
  }
}

TEST_F(FactoryControllerTest, TwoPartsWithOneIndexGiveTheEarlierInTheList) {
  // Load() does not fit here, because LineScene names objects by index and two would share a name.
  // The list runs C, B, A while the children stand A, B, C, so "B" shows that the list order
  // decides.
  world.Assets(kAssets);
  world.Scene("Level", R"({"objects": [{"name": "Line", "components": [{"type": "FactoryController",
    "_factoryParts": ["Line/C", "Line/B", "Line/A"], "_factoryPartSet": "Parts", "_curPart": "CurPart",
    "_moveOffset": {"_useConstant": true, "_constant": 2},
    "_moveDuration": {"_useConstant": true, "_constant": 0.5},
    "_moveWaitTime": {"_variable": "Wait"}, "_onMovingPartsDone": "MovingDone"}], "children": [
      {"name": "A", "components": [{"type": "FactoryPart", "_index": 1, "_curPart": "CurPart"}]},
      {"name": "B", "components": [{"type": "FactoryPart", "_index": 1, "_curPart": "CurPart"}]},
      {"name": "C", "components": [{"type": "FactoryPart", "_index": 0, "_curPart": "CurPart"}]}
    ]}]})");
  world.Start("Level");
  world.Asset<FloatVariable>("CurPart").SetValue(1);
  EXPECT_EQ(PartName(world.Get<FactoryController>("Level", "Line").CurrentPart()), "B");
}

TEST_F(FactoryControllerTest, AnEmptyLineFailsAtTheFarLeftLookupAndRaisesNothing) {
  Load({});
  // A known value, so the last check shows that the failed step has not moved it on.
  curPart->SetValue(0);
  line->MoveFactoryParts();
  world.RunFrames(10);
  EXPECT_EQ(world.LinesOf("raise"), std::vector<std::string>{});
  ASSERT_EQ(world.LinesOf("error").size(), 1u);
  EXPECT_NE(world.LinesOf("error")[0].find("ArgumentOutOfRangeError: FactoryController"),
            std::string::npos)
      << world.LinesOf("error")[0];
  EXPECT_EQ(curPart->Value(), 0.0f);
}

TEST_F(FactoryControllerTest, UnloadingTheLevelEmptiesTheWholeSet) {
  Load({0, 1, 2});
  auto& set = world.Asset<FactoryPartSet>("Parts");
  // An entry the line did not add: the unload must clear the set as a whole, not just take out the
  // line's own three parts.
  set.Items.emplace_back(nullptr);
  world.GetEngine().UnloadScene("Level");
  world.RunFrames(1);
  EXPECT_TRUE(set.Items.empty());
}

}  // namespace
