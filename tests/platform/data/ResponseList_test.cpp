#include "platform/data/ResponseList.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::Lines;
using testsupport::TestEngine;

namespace {

// A button whose list calls a probe on an object that is inactive in the file, so its
// creation call has never run.
DataDir SleeperData(const std::string& calls) {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Sleeper", "active": false, "components": [
          {"type": "TestProbe", "label": "Sleeper", "logFrames": false}]},
      {"name": "Press", "components": [{"type": "UIRect"}, {"type": "Button", "onClick": )" +
                         calls + "}]}]");
  return data;
}

TEST(ResponseList, CallsReachComponentsOfInactiveObjectsBeforeTheirCreation) {
  DataDir data = SleeperData(R"([
      {"object": "Sleeper", "component": "TestProbe", "call": "Poke"},
      {"object": "Sleeper", "call": "PokeWith", "arg": 3},
      {"object": "Sleeper", "call": "SetActive", "arg": true}])");
  TestEngine engine(data);
  engine.Object("Press").GetComponent<platform::Button>()->Click();
  EXPECT_EQ(engine.Logs(),
            (Lines{"0 Sleeper poke", "0 Sleeper poke 3", "0 Sleeper create", "0 Sleeper enable"}));
}

TEST(ResponseList, ObjectArgumentTakesAComponentOfASubclassOfTheParametersClass) {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Host", "components": [{"type": "TestProbe", "label": "Host", "logFrames": false}]},
      {"name": "Guest", "components": [{"type": "UIRect"},
          {"type": "TestPointerProbe", "label": "Guest", "logFrames": false}]},
      {"name": "Press", "components": [{"type": "Button", "onClick": [
          {"object": "Host", "call": "Greet", "arg": "Guest"}]}]}])");
  TestEngine engine(data);
  engine.Object("Press").GetComponent<platform::Button>()->Click();
  EXPECT_TRUE(testsupport::HasInOrder(engine.Logs(), {"0 Host greets Guest"}));
}

TEST(ResponseList, FailingCallFromAPointerIsOneErrorLineAndTheFrameGoesOn) {
  DataDir data = SleeperData(R"([{"object": "Sleeper", "call": "Fail"}])");
  TestEngine engine(data);
  engine->QueuePointer({platform::PointerEvent::Kind::Down, 0.5f, 0.5f, 0});
  engine->QueuePointer({platform::PointerEvent::Kind::Up, 0.5f, 0.5f, 0});
  engine.RunFrames(2);
  EXPECT_EQ(engine.Errors(), (Lines{"1 InvalidOperationError: Sleeper cannot do that"}));
  EXPECT_EQ(engine->Frame(), 2);
}

TEST(ResponseList, AFailingCallIsOneErrorLineAndTheCallsAfterItStillRun) {
  DataDir data = SleeperData(R"([
      {"object": "Sleeper", "call": "Poke"},
      {"object": "Sleeper", "call": "Fail"},
      {"object": "Sleeper", "call": "PokeWith", "arg": 7}])");
  TestEngine engine(data);
  engine.Object("Press").GetComponent<platform::Button>()->Click();
  EXPECT_EQ(engine.Errors(), (Lines{"0 InvalidOperationError: Sleeper cannot do that"}));
  EXPECT_EQ(engine.Logs(), (Lines{"0 Sleeper poke", "0 Sleeper poke 7"}));
}

// A button whose list clicks it again: the clicks stop 64 deep with one error line naming the
// list's owner, and the button works afresh from the next click on.
TEST(ResponseList, AListRunInsideItselfPastTheLimitIsDroppedWithOneErrorLine) {
  DataDir data = SleeperData(R"([{"object": "Sleeper", "call": "Poke"},
                                 {"object": "Press", "component": "Button", "call": "Click"}])");
  TestEngine engine(data);
  auto& button = *engine.Object("Press").GetComponent<platform::Button>();
  for (int click = 0; click < 2; ++click) {
    engine.Capture().Clear();
    button.Click();
    EXPECT_EQ(engine.Logs().size(), 64u) << "click " << click;
    EXPECT_EQ(engine.Errors(),
              (Lines{"0 ResponseList: the responses of Button on 'Press', field 'onClick' ran "
                     "inside their own run 64 deep, so one of them sets the list off again "
                     "without end; that run and the nested ones after it are dropped"}));
  }
}

TEST(ResponseList, AStringArgumentPicksTheStringFormOverAnObjectForm) {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Printer", "components": [{"type": "ConsolePrinter"}]},
      {"name": "Press", "components": [{"type": "Button", "onClick": [
          {"object": "Printer", "call": "Print", "arg": "Printer"}]}]}])");
  TestEngine engine(data);
  engine.Object("Press").GetComponent<platform::Button>()->Click();
  EXPECT_EQ(engine.Logs(), (Lines{"0 Printer"}));
}

}  // namespace
