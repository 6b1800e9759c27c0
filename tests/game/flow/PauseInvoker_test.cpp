/*
 * Checks that pausing changes the engine's time scale first and tells listeners second. The probe
 * joins each payload with the scale in force at the raise, so a single list proves both value and
 * order. Pausing is reached by a direct call or by a queued loss of focus.
 */
#include "game/flow/PauseInvoker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Trace.h"
#include "support/SceneHarness.h"

namespace {

class PauseInvokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Assets(R"({"Paused": {"type": "BoolEvent"}})");
    world.Scene("Main", R"({"objects": [{"name": "Pause", "components": [
      {"type": "PauseInvoker", "_onGamePaused": "Paused"}]}]})");
    engine = &world.Start("Main");
    pause = &world.Get<PauseInvoker>("Main", "Pause");
    // Each raise with the time scale in force at that moment: "true@0".
    listener = std::make_unique<RaiseProbe<bool>>(
        world.Asset<BoolEvent>("Paused"), [this](const bool& paused) {
          return std::string(paused ? "true" : "false") + "@" +
                 platform::Trace::Format(engine->TimeScale());
        });
    world.RunFrames(1);
  }
  // A focus change is only queued, so a frame must run before the component hears of it.
  void Focus(bool focused) {
    engine->QueueFocus(focused);
    world.RunFrames(1);
  }

  SceneHarness world;
  platform::Engine* engine = nullptr;
  PauseInvoker* pause = nullptr;
  std::unique_ptr<RaiseProbe<bool>> listener;
};

using Seen = std::vector<std::string>;

TEST_F(PauseInvokerTest, PauseAndUnpauseSetTheScaleBeforeTheyRaise) {
  pause->Pause();
  pause->Unpause();
  EXPECT_EQ(listener->seen, (Seen{"true@0", "false@1"}));
}

TEST_F(PauseInvokerTest, UnpauseWithoutPauseStillSetsOneAndRaisesFalse) {
  // The earlier 0.5 is not restored: Unpause sets 1 whatever the scale was.
  engine->SetTimeScale(0.5f);
  pause->Unpause();
  EXPECT_EQ(listener->seen, (Seen{"false@1"}));
  EXPECT_EQ(engine->TimeScale(), 1.0f);
}

TEST_F(PauseInvokerTest, LosingFocusPausesEvenWhenPausedAndRegainingItChangesNothing) {
  Focus(false);
  EXPECT_EQ(engine->GetTime().DeltaTime(), 1.0f / 60) << "the scale applies from the next frame";
  Focus(false);
  Focus(true);
  // Each loss of focus raises again, even at scale 0. The regain adds no entry and leaves the
  // scale at 0, so play goes on only after an Unpause.
  EXPECT_EQ(listener->seen, (Seen{"true@0", "true@0"}));
  EXPECT_EQ(engine->TimeScale(), 0.0f);
  world.RunFrames(1);
  EXPECT_EQ(engine->DeltaTime(), 0.0f);
  EXPECT_EQ(world.LinesOf("raise"), (Seen{"raise Paused true", "raise Paused true"}));
}

}  // namespace
