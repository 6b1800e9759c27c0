/*
 * Shows and hides an object with a TextChanger and checks which text each showing picks. The
 * object starts hidden, as Activate acts only on a hidden one.
 */
#include "game/ui/TextChanger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

DataDir Changer(const std::string& texts) {
  DataDir data;
  data.Game(R"({"boot": "Result"})")
      .Scene("Result", R"([{"name": "Tip", "active": false, "components": [
        {"type": "Text"}, {"type": "TextChanger", "_avaiableStrings": )" +
                           texts + "}]}]");
  return data;
}

// Hides the object again afterwards, so that the next call counts as a new showing.
std::string ShowAndHide(TestEngine& engine) {
  auto& tip = engine.Object("Tip");
  tip.GetComponent<TextChanger>()->Activate(false);
  std::string shown = tip.GetComponent<platform::Text>()->GetText();
  tip.SetActive(false);
  return shown;
}

TEST(TextChangerTest, EachShowingAdvancesOneTextCyclingThroughTheList) {
  TestEngine engine(Changer(R"(["A", "B", "C"])"), "Result");
  std::vector<std::string> shown;
  // The position moves on before the text is set, so the first showing gives "B". The third wraps
  // round to "A".
  for (int i = 0; i < 4; ++i) shown.push_back(ShowAndHide(engine));
  EXPECT_EQ(shown, (std::vector<std::string>{"B", "C", "A", "B"}));
}

TEST(TextChangerTest, ASingleTextIsShownEveryTime) {
  TestEngine engine(Changer(R"(["Only"])"), "Result");
  EXPECT_EQ(ShowAndHide(engine), "Only");
  EXPECT_EQ(ShowAndHide(engine), "Only");
}

TEST(TextChangerTest, AFailedLevelOrAnAlreadyShownChangerChangesNothing) {
  TestEngine engine(Changer(R"(["A", "B", "C"])"), "Result");
  auto& tip = engine.Object("Tip");
  auto* changer = tip.GetComponent<TextChanger>();
  // True stands for a failed level and must leave the object hidden.
  changer->Activate(true);
  EXPECT_FALSE(tip.IsActiveSelf());
  changer->Activate(false);
  // The object is already visible, so a second advance to "C" must not happen.
  changer->Activate(false);
  EXPECT_EQ(tip.GetComponent<platform::Text>()->GetText(), "B");
}

TEST(TextChangerTest, AnEmptyListIsAnErrorLineNotACrash) {
  TestEngine engine(Changer("[]"), "Result");
  engine.Object("Tip").GetComponent<TextChanger>()->Activate(false);
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(engine.Errors().size(), 1u);
  EXPECT_NE(engine.Errors()[0].find("has no texts"), std::string::npos);
}

}  // namespace
