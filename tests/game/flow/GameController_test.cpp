/*
 * Boots a small scene and checks that the controller's first frame clears the pending tweens and
 * then raises the main menu. Two tweens are queued before any frame runs, and a probe notes how
 * many are alive at the raise. The trace then gives the order of events across the frames.
 */
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/VoidEvent.h"
#include "support/SceneHarness.h"

using Quorvel::Event::Void;

namespace {

// The main menu's response fades the overlay; that tween is started after the cancelling.
TEST(GameController, CancelsEarlierTweensThenRaisesTheMainMenuOnItsFirstFrame) {
  SceneHarness world;
  world.Assets(R"({"MainMenu": {"type": "VoidEvent"}, "FadeDone": {"type": "VoidEvent"}})");
  world.Scene("Main", R"({"objects": [
    {"name": "Game", "components": [{"type": "GameController", "_mainMenu": "MainMenu"}]},
    {"name": "OnMenu", "components": [{"type": "VoidListener", "_channel": "MainMenu",
      "_responses": [{"object": "Overlay", "component": "Fader", "call": "FadeOut"}]}]},
    {"name": "Overlay", "components": [{"type": "CanvasGroup"},
      {"type": "Fader", "_alphaFadeTime": 0.05, "_onFadeDone": "FadeDone"}]}]})");
  // The trace puts the raise in frame 1, so tweens queued between here and RunFrames are older
  // than the cancelling.
  platform::Engine& engine = world.Start("Main");
  std::vector<std::string> fired;
  engine.Tweens().DelayedCall(0, [&fired] { fired.push_back("delayed call"); });
  engine.Tweens().Value(0, 1, 0.01f, [&fired](float) { fired.push_back("value tween"); });
  // How many tweens are alive when the main menu is raised.
  const RaiseProbe<Void> listener(
      world.Asset<Quorvel::Event::VoidEvent>("MainMenu"),
      [&engine](const Void&) { return std::to_string(engine.Tweens().Count()); });
  // Six frames of 1/60 s give 0.1 s, enough for the 0.05 s fade, so FadeDone shows that a tween
  // started by the response survives.
  world.RunFrames(6);
  EXPECT_EQ(listener.seen, std::vector<std::string>{"0"});
  EXPECT_EQ(fired, std::vector<std::string>{}) << "cancelled, not completed";
  EXPECT_EQ(world.LinesOf("raise"), (std::vector<std::string>{"raise MainMenu", "raise FadeDone"}));
  EXPECT_EQ(world.Lines().front(), "0 scene load Main");
  EXPECT_EQ(world.Lines().at(1), "1 raise MainMenu");
}

}  // namespace
