#include "game/ui/JudgementPips.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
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
             "_goodColor": [0, 1, 0, 1], "_badColor": [1, 0, 0, 1]}], "children": [
            {"name": "P0", "active": false, "components": [{"type": "Image"}]},
            {"name": "P1", "active": false, "components": [{"type": "Image"}]},
            {"name": "P2", "active": false, "components": [{"type": "Image"}]}]}])");
    engine_.emplace(data_, "Goal");
  }
  JudgementPips& Pips() { return *engine_->Object("Pips").GetComponent<JudgementPips>(); }
  // "-" for a hidden pip, else its colour's first letter: yellow, green, red.
  std::string Row() {
    std::string row;
    for (const char* path : {"Pips/P0", "Pips/P1", "Pips/P2"}) {
      platform::SceneObject& pip = engine_->Object(path);
      const platform::Color c = pip.GetComponent<platform::Image>()->GetColor();
      row += !pip.IsActiveSelf() ? '-' : c.g == 0 ? 'r' : c.r == 0 ? 'g' : 'y';
    }
    return row;
  }

  DataDir data_;
  std::optional<TestEngine> engine_;
};

TEST_F(JudgementPipsTest, EachVerdictShowsTheNextPipInItsColour) {
  EXPECT_EQ(Row(), "---");
  Pips().AddBad();
  EXPECT_EQ(Row(), "r--");
  Pips().AddIdeal();
  Pips().AddGood();
  EXPECT_EQ(Row(), "ryg");
  EXPECT_EQ(Pips().Shown(), 3);
}

TEST_F(JudgementPipsTest, PastTheLastPipNothingMoreShowsAndClearHidesThemAll) {
  for (int i = 0; i < 5; ++i) Pips().AddIdeal();
  EXPECT_EQ(Row(), "yyy");
  EXPECT_EQ(Pips().Shown(), 3);
  Pips().Clear();
  EXPECT_EQ(Row(), "---");
  Pips().AddBad();
  EXPECT_EQ(Row(), "r--") << "a cleared row starts from the first pip";
}

}  // namespace
