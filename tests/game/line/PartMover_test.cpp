#include "game/line/PartMover.h"

#include <gtest/gtest.h>

#include <string>

#include "game/stations/PhoneBox.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"
#include "platform/object/SceneObject.h"
#include "references/Variable.h"
#include "support/TestSupport.h"

namespace {

using testsupport::DataDir;
using testsupport::TestEngine;

constexpr float kDt = 1.0f / 60.0f;

// A conveyor of three parts at x = 6, 0, -6 (list order), each carrying a phone box; part A
// also hangs a second box under an inactive object. `firstPart` names the leading part.
DataDir Conveyor(const std::string& firstPart = "Line/A", const std::string& stepTime = "1") {
  auto part = [](const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "components": [{"type": "PhoneBox", "_phoneCover": "Line/)" + name +
           R"(/Cover"}, {"type": "Animator", "parameters": {"Drop": false}}], "children": [{"name": "Cover", "active": false}]})";
  };
  const std::string partA =
      R"({"name": "A", "position": [6, 0, 0],
          "components": [{"type": "PhoneBox", "_phoneCover": "Line/A/Cover"},
                         {"type": "Animator", "parameters": {"Drop": false}}],
          "children": [{"name": "Cover", "active": false},
                       {"name": "Shelf", "active": false, "children": [
                         {"name": "Spare", "components": [
                           {"type": "PhoneBox", "_phoneCover": "Line/A/Shelf/Spare/Cover"},
                           {"type": "Animator", "parameters": {"Drop": false}}],
                          "children": [{"name": "Cover"}]}]}]})";
  DataDir data;
  data.Assets("line", R"({"StepTime": {"type": "FloatVariable", "_value": )" + stepTime + R"(},
                          "StopTime": {"type": "FloatVariable", "_value": 0.5}})");
  data.Scene("Boot", R"([{"name": "Line", "components": [{"type": "PartMover",
      "_parts": ["Line/A", "Line/B", "Line/C"], "_teleportAfterX": 6, "_time": "StepTime",
      "_stopTime": "StopTime", "_firstPart": ")" +
                         firstPart + R"("}], "children": [)" + partA + ", " + part("B", 0) + ", " +
                         part("C", -6) + R"(, {"name": "Stray", "position": [3, 1, 0]}]}])");
  return data;
}

float X(TestEngine& engine, const char* path) {
  return engine.Object(path).GetTransform().Position().x;
}

PartMover& Mover(TestEngine& engine) {
  return *engine.Object("Line").GetComponent<PartMover>();
}

// Runs frames until the part at `path` stands at x == -6 (its send-back); returns the frames run.
int RunUntilSentBack(TestEngine& engine, const char* path, int limit = 400) {
  for (int i = 1; i <= limit; ++i) {
    engine.RunFrames(1, kDt);
    if (X(engine, path) == -6.0f) return i;
  }
  return -1;
}

TEST(PartMoverTest, AfterOneStepTheRingLooksAsBefore) {
  TestEngine engine(Conveyor());
  ASSERT_GT(RunUntilSentBack(engine, "Line/A"), 0);
  EXPECT_EQ(X(engine, "Line/A"), -6.0f);
  EXPECT_EQ(X(engine, "Line/B"), 6.0f);
  EXPECT_EQ(X(engine, "Line/C"), 0.0f);
  // B leads now: the next step sends it back.
  ASSERT_GT(RunUntilSentBack(engine, "Line/B"), 0);
  EXPECT_EQ(X(engine, "Line/A"), 0.0f);
  EXPECT_EQ(X(engine, "Line/C"), 6.0f);
}

TEST(PartMoverTest, APauseLengthensTheStepByItsTimeAndPartsEndInPlace) {
  TestEngine plain(Conveyor());
  const int unpaused = RunUntilSentBack(plain, "Line/A");

  TestEngine paused(Conveyor());
  paused.RunFrames(20, kDt);
  Mover(paused).PauseConveyour();
  const float xDuringPause = X(paused, "Line/B");
  paused.RunFrames(10, kDt);
  EXPECT_EQ(X(paused, "Line/B"), xDuringPause) << "parts stand still while paused";
  const int withPause = 30 + RunUntilSentBack(paused, "Line/A");
  // Half a second at 60 frames a second, to the frame.
  EXPECT_NEAR(withPause - unpaused, 30, 1);
  EXPECT_EQ(X(paused, "Line/B"), 6.0f);
  EXPECT_EQ(X(paused, "Line/C"), 0.0f);
}

// The pause comes between the frame whose clock reaches the step time and the one that would
// end the step: the step waits out the pause with its parts standing, and the next step runs
// its full length.
TEST(PartMoverTest, APauseInTheFrameAStepEndsHoldsThatStepToo) {
  TestEngine plain(Conveyor());
  const int first = RunUntilSentBack(plain, "Line/A");
  const int second = RunUntilSentBack(plain, "Line/B");

  TestEngine engine(Conveyor());
  engine.RunFrames(first - 1, kDt);
  Mover(engine).PauseConveyour();
  const float b = X(engine, "Line/B");
  engine.RunFrames(10, kDt);
  EXPECT_EQ(X(engine, "Line/B"), b) << "parts stand still while paused";
  EXPECT_NE(X(engine, "Line/A"), -6.0f) << "no step ends while paused";
  // Half a second at 60 frames a second, to the frame.
  EXPECT_NEAR(first - 1 + 10 + RunUntilSentBack(engine, "Line/A"), first + 30, 1);
  EXPECT_EQ(X(engine, "Line/B"), 6.0f);
  EXPECT_EQ(X(engine, "Line/C"), 0.0f);
  EXPECT_EQ(RunUntilSentBack(engine, "Line/B"), second);
  EXPECT_EQ(X(engine, "Line/A"), 0.0f);
  EXPECT_EQ(X(engine, "Line/C"), 6.0f);
}

// A step time of 0, or one set below 0 while the game runs: one step a frame, never more.
TEST(PartMoverTest, AStepTimeOfZeroOrLessEndsOneStepAFrame) {
  for (const float runtime : {0.0f, -1.0f}) {
    SCOPED_TRACE(runtime);
    TestEngine engine(Conveyor("Line/A", "0"));
    auto* time = dynamic_cast<Quorvel::ReferenceSystem::FloatVariable*>(
        engine->Data().Assets().Find("StepTime"));
    ASSERT_NE(time, nullptr);
    time->SetValue(runtime);
    engine.RunFrames(1, kDt);  // the first frame starts the first step
    for (const char* leader : {"Line/A", "Line/B", "Line/C", "Line/A"}) {
      engine.RunFrames(1, kDt);
      EXPECT_EQ(X(engine, leader), -6.0f) << leader << " sent back in frame " << engine->Frame();
    }
    EXPECT_EQ(X(engine, "Line/B"), 6.0f);
    EXPECT_EQ(X(engine, "Line/C"), 0.0f);
  }
}

TEST(PartMoverData, AStepTimeBelowZeroIsADataErrorNamingTheSetting) {
  const DataDir data = Conveyor("Line/A", "-0.5");
  try {
    TestEngine engine(data);
    FAIL() << "loaded";
  } catch (const platform::DataError& e) {
    EXPECT_EQ(e.File(), data.FileAt("scenes/Boot.json"));
    EXPECT_EQ(e.Path(), "/objects/0/components/0/_time");
    EXPECT_NE(e.Reason().find("\"StepTime\" is -0.5"), std::string::npos) << e.what();
  }
}

TEST(PartMoverTest, ASecondPauseDoesNotExtendTheFirst) {
  TestEngine once(Conveyor());
  once.RunFrames(20, kDt);
  Mover(once).PauseConveyour();
  const int single = RunUntilSentBack(once, "Line/A");

  TestEngine twice(Conveyor());
  twice.RunFrames(20, kDt);
  Mover(twice).PauseConveyour();
  twice.RunFrames(15, kDt);
  Mover(twice).PauseConveyour();
  const int doubled = 15 + RunUntilSentBack(twice, "Line/A");
  EXPECT_EQ(doubled, single);
}

TEST(PartMoverTest, ASentBackBoxLosesItsCoverButOneUnderAnInactiveObjectKeepsIt) {
  TestEngine engine(Conveyor());
  engine.Object("Line/A").GetComponent<PhoneBox>()->ToggleCoverGraphics(true);
  ASSERT_TRUE(engine.Object("Line/A/Cover").IsActiveSelf());
  ASSERT_GT(RunUntilSentBack(engine, "Line/A"), 0);
  EXPECT_FALSE(engine.Object("Line/A/Cover").IsActiveSelf());
  EXPECT_TRUE(engine.Object("Line/A/Shelf/Spare/Cover").IsActiveSelf());
}

TEST(PartMoverTest, ALeadingPartNotInTheListIsSentBackOnceThenTheListLeads) {
  TestEngine engine(Conveyor("Line/Stray"));
  for (int i = 0; i < 200 && X(engine, "Line/Stray") != -6.0f; ++i) engine.RunFrames(1, kDt);
  ASSERT_EQ(X(engine, "Line/Stray"), -6.0f);
  EXPECT_EQ(engine.Object("Line/Stray").GetTransform().Position().y, 1.0f);
  // Entry 0, part A, leads next.
  ASSERT_GT(RunUntilSentBack(engine, "Line/A"), 0);
  EXPECT_EQ(X(engine, "Line/Stray"), -6.0f);
  EXPECT_TRUE(engine.Errors().empty());
}

}  // namespace
