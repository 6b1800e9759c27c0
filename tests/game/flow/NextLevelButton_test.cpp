/*
 * Checks that GoToStart adds one to the saved PassThrough and writes the file before it raises the
 * main-menu request, while Restart raises the request alone. The fixture loads a scene with one
 * button and hangs a probe on the request event. The probe notes PassThrough at the moment of a
 * raise, which is how the tests see the order of the steps.
 */
#include "game/flow/NextLevelButton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "events/VoidEvent.h"
#include "platform/base/Files.h"
#include "save/SaveGame.h"
#include "support/SceneHarness.h"

using Quorvel::Event::Void;

namespace {

class NextLevelButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Assets(R"({"MenuRequested": {"type": "VoidEvent"}})");
    world.Scene("Main", R"({"objects": [{"name": "Next", "components": [
      {"type": "NextLevelButton", "_onMainMenuRequested": "MenuRequested"}]}]})");
    world.Start("Main");
    button = &world.Get<NextLevelButton>("Main", "Next");
    // The record's PassThrough at each raise of the main-menu request.
    listener = std::make_unique<RaiseProbe<Void>>(
        world.Asset<Quorvel::Event::VoidEvent>("MenuRequested"),
        [](const Void&) { return std::to_string(GameSaver::Save().PassThrough); });
  }

  SceneHarness world;
  NextLevelButton* button = nullptr;
  // Declared after `world`, so it is destroyed first, while the event it was built on still
  // exists.
  std::unique_ptr<RaiseProbe<Void>> listener;
};

using Seen = std::vector<std::string>;

TEST_F(NextLevelButtonTest, GoToStartCountsALevelBeforeItAsksForTheMenu) {
  button->GoToStart();
  button->GoToStart();
  EXPECT_EQ(listener->seen, (Seen{"1", "2"}));
  EXPECT_EQ(GameSaver::Save().PassThrough, 2);
  EXPECT_EQ(GameSaver::Save().Level, 0);
}

TEST_F(NextLevelButtonTest, GoToStartWritesTheRecordBeforeItAsksForTheMenu) {
  // Declared before the probe, whose callback writes to it by reference.
  std::string fileAtRaise;
  RaiseProbe<Void> reader(
      world.Asset<Quorvel::Event::VoidEvent>("MenuRequested"), [&](const Void&) {
        // Reads the file inside the raise; once GoToStart has returned, a late write would look
        // the same.
        fileAtRaise = platform::Files::ReadAllText(world.SaveFilePath()).value_or("");
        return std::string();
      });
  button->GoToStart();
  EXPECT_EQ(fileAtRaise, R"({"Level":0,"PassThrough":1})");
}

TEST_F(NextLevelButtonTest, PassThroughStaysAtThe32BitLimitSoTheFileWrittenReadsBack) {
  // One more would overflow an int, so the count must hold at 2147483647 while the request is
  // still raised both times.
  GameSaver::Save().PassThrough = std::numeric_limits<int>::max();
  button->GoToStart();
  button->GoToStart();
  EXPECT_EQ(listener->seen, (Seen{"2147483647", "2147483647"}));
  // The reader takes what was written: the next launch keeps the progress.
  const auto text = platform::Files::ReadAllText(world.SaveFilePath()).value_or("");
  EXPECT_EQ(text, R"({"Level":0,"PassThrough":2147483647})");
  EXPECT_EQ(nlohmann::ordered_json::parse(text).get<SaveGame>().PassThrough,
            std::numeric_limits<int>::max());
}

TEST_F(NextLevelButtonTest, RestartAsksForTheMenuAndLeavesTheRecord) {
  // Set in memory alone: had Restart saved, the file would show 5 in place of 0.
  GameSaver::Save().PassThrough = 5;
  button->Restart();
  EXPECT_EQ(listener->seen, Seen{"5"});
  EXPECT_EQ(GameSaver::Save().PassThrough, 5);
  // Nothing is written: the file keeps the fresh record of the first access.
  EXPECT_EQ(platform::Files::ReadAllText(world.SaveFilePath()), R"({"Level":0,"PassThrough":0})");
}

}  // namespace
