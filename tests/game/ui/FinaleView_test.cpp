/*
 * Runs a table of cases against a scene with a three-level manager, a hidden banner and a sound
 * player, each case in a fresh world. A case tells the finale view its level index, asks it to
 * show if that level is the last, and then checks the banner's active flag and the sound lines
 * written. Hiding must leave the banner inactive whichever way the case went.
 */
#include "game/ui/FinaleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/object/SceneObject.h"
#include "support/SceneHarness.h"

namespace {

TEST(FinaleViewTest, PassingTheLastLevelOfTheListShowsTheBannerAndItsFanfare) {
  const struct {
    int level;
    bool passed;
    bool banner;
  } cases[] = {
      {2, true, true},    // the last of three
      {1, true, false},   // one before it
      {2, false, false},  // the last, not yet passed
      {-1, true, false},  // never told a level (one started by name)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.passed ? " passed" : ""));
    SceneHarness world;
    world.Assets(R"({"Loaded": {"type": "IntEvent"}, "Unloaded": {"type": "IntEvent"},
      "Ding": {"type": "AudioClip",
        "synth": {"wave": "sine", "freq": 880, "duration": 0.1, "attack": 0.01, "decay": 0.05}}})");
    for (const char* level : {"A", "B", "C"}) world.Scene(level, R"({"objects": []})");
    world.Scene("Main", R"({"objects": [
      {"name": "Game", "components": [{"type": "LevelManager", "_levels": ["A", "B", "C"],
        "_onLevelLoaded": "Loaded", "_onLevelUnloaded": "Unloaded"}]},
      {"name": "Banner", "active": false, "components": [{"type": "Text"}]},
      {"name": "Fanfare", "components": [{"type": "AudioSource"},
        {"type": "PlaySound", "_source": "Fanfare", "_clip": "Ding"}]},
      {"name": "Finale", "components": [{"type": "FinaleView", "_levelManager": "Game",
        "_banner": "Banner", "_fanfare": "Fanfare"}]}]})");
    world.Start("Main");
    auto& finale = world.Get<FinaleView>("Main", "Finale");
    // An index of -1 skips the call, so the view stays as it is when no level was ever posted.
    if (c.level >= 0) finale.SetLevel(c.level);
    // Takes out the lines written during start-up, so that the count below covers ShowIfLast
    // alone.
    world.TakeLines();
    if (c.passed) finale.ShowIfLast();
    EXPECT_EQ(world.Object("Main", "Banner").IsActiveSelf(), c.banner);
    const auto lines = world.TakeLines();
    // Counts the lines instead of looking for one, so a fanfare played twice fails too.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("sound Ding") != std::string::npos; }),
              c.banner ? 1 : 0);
    finale.Hide();
    EXPECT_FALSE(world.Object("Main", "Banner").IsActiveSelf()) << "gone with the level";
  }
}

}  // namespace
