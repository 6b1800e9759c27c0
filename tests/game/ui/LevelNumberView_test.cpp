/*
 * Starts a one-object scene for each pass count and format, then checks the text that Show leaves
 * in the label.
 */
#include "game/ui/LevelNumberView.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/ui/Text.h"
#include "save/GameSaver.h"
#include "support/SceneHarness.h"

namespace {

TEST(LevelNumberViewTest, NamesTheLevelCountedFromOneAcrossPasses) {
  // Zero passes read as level 1. The largest int needs a wider sum: 2147483647 plus one is
  // 2147483648, which an int can't hold.
  const struct {
    int passThrough;
    const char* format;
    std::string shown;
  } cases[] = {
      {0, "Level {0}", "Level 1"},
      {9, "Level {0}", "Level 10"},
      {3, "{0}", "4"},
      {2, "No number", "No number"},
      {std::numeric_limits<int>::max(), "Level {0}", "Level 2147483648"},
  };
  for (const auto& c : cases) {
    SceneHarness world;
    world.Scene("Main", std::string(R"({"objects": [{"name": "Level", "components": [
      {"type": "Text"}, {"type": "LevelNumberView", "_format": ")") +
                            c.format + R"("}]}]})");
    world.Start("Main");
    // Set after Start, so the text is right just when Show reads the count at the call.
    GameSaver::Save().PassThrough = c.passThrough;
    world.Get<LevelNumberView>("Main", "Level").Show();
    EXPECT_EQ(world.Get<platform::Text>("Main", "Level").GetText(), c.shown) << c.format;
  }
}

}  // namespace
