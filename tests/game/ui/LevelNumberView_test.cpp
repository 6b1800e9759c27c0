/*
 * Checks the text a level label shows, from two tables whose cases each start a scene of their
 * own. Show writes the level's name from the list if an index was set and the list reaches that
 * far, and otherwise puts the saved pass count plus one into the format. The save record is
 * reached through a static call, so each case sets its count before calling Show.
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
  // The largest int needs the one added in a wider type, as 2147483647 + 1 overflows an int.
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
    GameSaver::Save().PassThrough = c.passThrough;
    world.Get<LevelNumberView>("Main", "Level").Show();
    EXPECT_EQ(world.Get<platform::Text>("Main", "Level").GetText(), c.shown) << c.format;
  }
}

TEST(LevelNumberViewTest, NamesTheLevelAsItsStartCardDoesWhenItsIndexIsKnown) {
  const struct {
    int levelIndex;
    std::string shown;
  } cases[] = {
      {0, "Drill 1"},
      {1, "Press 2"},
      {2, "Level 6"},   // past the list of names: the number
      {-1, "Level 6"},  // never told (a level started by name)
  };
  for (const auto& c : cases) {
    SceneHarness world;
    world.Scene("Main", R"({"objects": [{"name": "Level", "components": [
      {"type": "Text"}, {"type": "LevelNumberView", "_levelNames": ["Drill 1", "Press 2"]}]}]})");
    world.Start("Main");
    // The scene gives no format, so the fallback uses the view's own, and 5 passes read "Level 6".
    GameSaver::Save().PassThrough = 5;
    auto& view = world.Get<LevelNumberView>("Main", "Level");
    if (c.levelIndex >= 0) view.SetLevel(c.levelIndex);
    view.Show();
    EXPECT_EQ(world.Get<platform::Text>("Main", "Level").GetText(), c.shown) << c.levelIndex;
  }
}

}  // namespace
