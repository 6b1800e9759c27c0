/*
 * Checks when listener components enter and leave their channel's list, and what a raise then
 * does. A listener registers when its object first becomes active and stays registered through
 * later deactivation or disabling, until it is destroyed or its scene is unloaded. The fixture
 * raises a channel and reads the printer's log lines to see who heard; the last test uses a world
 * of its own with two scenes and counts the entries.
 */
#include "events/BaseGameEventListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/Listeners.h"
#include "support/SceneHarness.h"

using Quorvel::Event::IntegerListener;

namespace {

using Lines = std::vector<std::string>;

// Each listener forwards Ping to a ConsolePrinter, so every call it gets is a log line.
class ListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Assets(R"({"Ping": {"type": "IntEvent"}, "Other": {"type": "IntEvent"}})");
    world.Scene("Main", R"({"objects": [
      {"name": "Printer", "components": [{"type": "ConsolePrinter"}]},
      {"name": "Sleeper", "active": false, "components": [
        {"type": "IntegerListener", "_channel": "Ping", "_responses": [
          {"object": "Printer", "component": "ConsolePrinter", "call": "Print"}]}]},
      {"name": "Deaf", "components": [
        {"type": "IntegerListener", "_responses": [
          {"object": "Printer", "component": "ConsolePrinter", "call": "Print"}]}]},
      {"name": "Mute", "components": [{"type": "IntegerListener", "_channel": "Other"}]}
    ]})");
    world.Start("Main");
    ping = &world.Asset<IntEvent>("Ping");
  }
  // Drops the lines written so far, so the result holds just what this raise logs. The channel's
  // own raise line is filtered out, and the lines come back without the frame number that
  // TakeLines leaves in front.
  Lines Heard(int item) {
    world.TakeLines();
    ping->Raise(item);
    return world.TakeLinesOf("log");
  }

  SceneHarness world;
  IntEvent* ping = nullptr;
};

TEST_F(ListenerTest, InactiveFromTheStartHearsNothingUntilFirstActivated) {
  // Sleeper is the one listener wired to Ping, and it has not been active yet.
  EXPECT_EQ(ping->ListenerCount(), 0u);
  EXPECT_EQ(Heard(1), Lines{});
  platform::SceneObject& sleeper = world.Object("Main", "Sleeper");
  sleeper.SetActive(true);
  EXPECT_EQ(Heard(2), Lines{"log 2"});
}

TEST_F(ListenerTest, OnceCreatedItHearsWhileInactiveOrDisabledUntilDestroyed) {
  platform::SceneObject& sleeper = world.Object("Main", "Sleeper");
  sleeper.SetActive(true);
  sleeper.SetActive(false);
  EXPECT_EQ(Heard(3), Lines{"log 3"}) << "inactive";
  sleeper.SetActive(true);
  // Switches off the component alone while its object is active, the counterpart of the inactive
  // case above.
  sleeper.GetComponent<IntegerListener>()->SetEnabled(false);
  EXPECT_EQ(Heard(4), Lines{"log 4"}) << "disabled";
  sleeper.SetActive(false);
  EXPECT_EQ(Heard(5), Lines{"log 5"}) << "disabled and inactive";

  world.GetEngine().Destroy(sleeper);
  world.RunFrames(1);
  EXPECT_EQ(ping->ListenerCount(), 0u);
  EXPECT_EQ(Heard(6), Lines{});
}

TEST_F(ListenerTest, WithoutAChannelItNeverRegistersButCanBeCalledDirectly) {
  auto& deaf = world.Get<IntegerListener>("Main", "Deaf");
  EXPECT_EQ(deaf.GameEvent(), nullptr);
  world.TakeLines();
  // The response runs without any channel, so the log line stands alone with no raise line before
  // it.
  deaf.OnEventRaised(9);
  EXPECT_EQ(world.TakeLines(), Lines{"0 log 9"});
}

TEST_F(ListenerTest, WithoutResponsesItIgnoresRaises) {
  auto& other = world.Asset<IntEvent>("Other");
  EXPECT_EQ(world.Get<IntegerListener>("Main", "Mute").GameEvent(), &other);
  EXPECT_EQ(other.ListenerCount(), 1u);
  world.TakeLines();
  other.Raise(1);
  // The raise line comes from the channel itself; no log line follows, as Mute has nothing to
  // call.
  EXPECT_EQ(world.TakeLines(), Lines{"0 raise Other 1"});
}

TEST(ListenerScenes, UnloadingTheListenersSceneUnregistersThem) {
  SceneHarness world;
  world.Assets(R"({"Ping": {"type": "VoidEvent"}})");
  world.Scene("Main", R"({"objects": []})");
  world.Scene("Level", R"({"objects": [
    {"name": "L1", "components": [{"type": "VoidListener", "_channel": "Ping"}]},
    {"name": "L2", "components": [{"type": "VoidListener", "_channel": "Ping"}]}]})");
  platform::Engine& engine = world.Start("Main");
  auto& ping = world.Asset<Quorvel::Event::VoidEvent>("Ping");
  engine.LoadSceneAdditive("Level");
  // Loading and unloading are each given a frame to take effect before the entries are counted.
  world.RunFrames(1);
  EXPECT_EQ(ping.ListenerCount(), 2u);
  engine.UnloadScene("Level");
  world.RunFrames(1);
  EXPECT_EQ(ping.ListenerCount(), 0u);
  // An entry left behind would make this raise call a listener that no longer exists.
  EXPECT_NO_THROW(ping.Raise());
}

}  // namespace
