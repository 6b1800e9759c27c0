/*
 * Tests a row of three pips, one for each part the player finishes. Verdicts on the current part
 * add up, the worst one setting the colour and sprite of a faint pip; FinishPart makes that pip
 * opaque and moves on to the next. SetGoal limits and centres the row, and Clear hides it and
 * drops both the pending verdict and the goal. Row condenses the pips into a string such as "RY-"
 * for the tests to compare.
 */
#include "game/ui/JudgementPips.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// Three hidden pips.
class JudgementPipsTest : public ::testing::Test {
 protected:
  JudgementPipsTest() {
    data_.Game(R"({"boot": "Goal"})").Scene("Goal", R"([
          {"name": "Pips", "components": [{"type": "JudgementPips",
             "_pips": ["Pips/P0", "Pips/P1", "Pips/P2"], "_idealColor": [1, 1, 0, 1],
             "_goodColor": [0, 1, 0, 1], "_badColor": [1, 0, 0, 1], "_idealSprite": "shape:star",
             "_goodSprite": "shape:circle", "_badSprite": "shape:rect", "_pipWidth": 10,
             "_pipGap": 2}], "children": [
            {"name": "P0", "active": false, "components": [{"type": "UIRect"}, {"type": "Image"}]},
            {"name": "P1", "active": false, "components": [{"type": "UIRect"}, {"type": "Image"}]},
            {"name": "P2", "active": false, "components": [{"type": "UIRect"}, {"type": "Image"}]}]}])");
    engine_.emplace(data_, "Goal");
  }
  JudgementPips& Pips() { return *engine_->Object("Pips").GetComponent<JudgementPips>(); }
  // "-" for a hidden pip, else its colour's first letter: yellow, green, red; upper case once
  // its part is counted (full opacity), lower case while it is pending (faint).
  std::string Row() {
    std::string row;
    for (const char* path : {"Pips/P0", "Pips/P1", "Pips/P2"}) {
      platform::SceneObject& pip = engine_->Object(path);
      const platform::Color c = pip.GetComponent<platform::Image>()->GetColor();
      // Two channels are enough to tell the colours apart: red has no green, green has no red, and
      // yellow has both.
      const char letter = c.g == 0 ? 'r' : c.r == 0 ? 'g' : 'y';
      // The active flag is read first, because a hidden pip still has a colour; an alpha of
      // exactly 1 is what counts as filled.
      row += !pip.IsActiveSelf() ? '-' : c.a == 1 ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    return row;
  }

  DataDir data_;
  std::optional<TestEngine> engine_;
};

TEST_F(JudgementPipsTest, APartsFirstVerdictShowsItsPipFaintlyAndTheCountFillsIt) {
  EXPECT_EQ(Row(), "---");
  Pips().AddBad();
  EXPECT_EQ(Row(), "r--");
  Pips().FinishPart();
  EXPECT_EQ(Row(), "R--");
  Pips().AddIdeal();
  Pips().FinishPart();
  Pips().AddGood();
  Pips().FinishPart();
  EXPECT_EQ(Row(), "RYG");
  EXPECT_EQ(Pips().Shown(), 3);
}

// Several verdicts on one part (the holes of a cylinder base, misses before a box is covered):
// one pip, in the colour of the worst.
struct PartCase {
  std::vector<char> verdicts;  // i, g, b
  std::string row;
};

TEST_F(JudgementPipsTest, APartJudgedSeveralTimesShowsOnePipInItsWorstVerdict) {
  for (const PartCase& part :
       {PartCase{{'i', 'i', 'i'}, "Y--"}, PartCase{{'i', 'g', 'i'}, "G--"},
        PartCase{{'i', 'b', 'g'}, "R--"}, PartCase{{'b', 'i'}, "R--"}, PartCase{{}, "G--"}}) {
    // The cases share one scene, so this must also undo the part finished by the case before.
    Pips().Clear();
    for (const char v : part.verdicts) {
      if (v == 'i') Pips().AddIdeal();
      if (v == 'g') Pips().AddGood();
      if (v == 'b') Pips().AddBad();
    }
    // With no verdict the pip shows only once the part is finished; otherwise the first verdict
    // has already shown it.
    EXPECT_EQ(Pips().Shown(), part.verdicts.empty() ? 0 : 1);
    Pips().FinishPart();
    EXPECT_EQ(Row(), part.row) << "a part counted with nothing judged shows the good colour";
  }
}

TEST_F(JudgementPipsTest, EachVerdictHasItsOwnShapeSoThePipsReadWithoutColour) {
  Pips().AddIdeal();
  Pips().FinishPart();
  Pips().AddGood();
  Pips().AddBad();  // the worst verdict gives the shape, as it gives the colour
  Pips().AddGood();
  Pips().FinishPart();
  std::vector<std::string> shapes;
  for (const char* path : {"Pips/P0", "Pips/P1"})
    shapes.push_back(engine_->Object(path).GetComponent<platform::Image>()->GetSprite().Name());
  EXPECT_EQ(shapes, (std::vector<std::string>{"shape:star", "shape:rect"}));
  // No verdict has come since the last part, so the third pip takes the circle.
  Pips().FinishPart();
  EXPECT_EQ(engine_->Object("Pips/P2").GetComponent<platform::Image>()->GetSprite().Name(),
            "shape:circle")
      << "a part counted with nothing judged is good in shape too";
}

TEST_F(JudgementPipsTest, PastTheLastPipNothingMoreShowsAndClearHidesThemAll) {
  // Five parts on three pips: the last two must leave the row and the count alone.
  for (int i = 0; i < 5; ++i) {
    Pips().AddIdeal();
    Pips().FinishPart();
  }
  EXPECT_EQ(Row(), "YYY");
  EXPECT_EQ(Pips().Shown(), 3);
  Pips().AddBad();
  EXPECT_EQ(Row(), "YYY") << "a verdict past the last pip";
  Pips().Clear();
  EXPECT_EQ(Row(), "---");
  Pips().AddBad();
  EXPECT_EQ(Row(), "r--") << "a cleared row starts from the first pip, its part pending";
  // The bad verdict just added is still pending here; had it survived the clear, finishing the
  // part would give R instead of G.
  Pips().Clear();
  Pips().FinishPart();
  EXPECT_EQ(Row(), "G--") << "a clear drops the pending part's verdict";
}

TEST_F(JudgementPipsTest, NoMorePipsThanTheGoalUntilTheNextLevel) {
  Pips().SetGoal(2);
  for (int i = 0; i < 2; ++i) {
    Pips().AddIdeal();
    Pips().FinishPart();
  }
  Pips().AddBad();  // a part after the goal is met, never counted
  EXPECT_EQ(Row(), "YY-");
  // Two pips of 10 with a gap of 2 take 22, so the first starts 11 left of the anchor in the
  // middle and the second 12 further on, at 1.
  for (const auto& [path, left] : {std::pair{"Pips/P0", -11.0f}, std::pair{"Pips/P1", 1.0f}}) {
    const auto* rect = engine_->Object(path).GetComponent<platform::UIRect>();
    EXPECT_EQ(rect->anchorMin.x, 0.5f) << path;
    EXPECT_EQ(rect->offsetMin.x, left) << path << ": the goal's pips centred under the count";
    EXPECT_EQ(rect->offsetMax.x, left + 10) << path;
  }
  Pips().Clear();
  // Three finished parts reach the third pip, which shows that Clear dropped the goal of 2.
  for (int i = 0; i < 3; ++i) Pips().FinishPart();
  EXPECT_EQ(Row(), "GGG") << "the next level posts its own goal";
}

}  // namespace
