/*
 * Checks the lists of calls that a button's data can hold, from finding their targets to choosing
 * an overload. Most tests write a scene with a "Press" button, click it through a `TestEngine` and
 * compare the captured log and error lines. Others collect data errors without clicking, or hand
 * declared forms straight to `ChooseForm`. Probes log under their label, so the lines show which
 * object was reached and in what order.
 */
#include "platform/data/ResponseList.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/DataErrors.h"
#include "platform/ui/Button.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::Lines;
using testsupport::TestEngine;

namespace {

// A button whose list calls a probe on an object that is inactive in the file, so its
// creation call has never run.
DataDir SleeperData(const std::string& calls) {
  // `calls` is a whole JSON list, brackets included. Press also has a UIRect, which the pointer
  // test relies on to hit it; the tests that call `Click()` directly need no position.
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
  // Both pokes are logged ahead of "create", so the calls ran on a component that had not been
  // created yet. Only the third call, which activates the object, brings on creation and then
  // enabling.
  EXPECT_EQ(engine.Logs(),
            (Lines{"0 Sleeper poke", "0 Sleeper poke 3", "0 Sleeper create", "0 Sleeper enable"}));
}

TEST(ResponseList, AStarCallsEachChildOfAnObjectInTurn) {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Line", "children": [
          {"name": "Part0", "children": [{"name": "Ring", "components": [
              {"type": "TestProbe", "label": "Ring0", "logFrames": false}]}]},
          {"name": "Part1", "children": [{"name": "Ring", "components": [
              {"type": "TestProbe", "label": "Ring1", "logFrames": false}]}]},
          {"name": "Part2", "children": [{"name": "Ring", "components": [
              {"type": "TestProbe", "label": "Ring2", "logFrames": false}]}]}]},
      {"name": "Press", "components": [{"type": "Button", "onClick": [
          {"object": "Line/*/Ring", "component": "TestProbe", "call": "PokeWith", "arg": 4},
          {"object": "Line/Part1/Ring", "call": "Poke"}]}]}])");
  TestEngine engine(data);
  engine.Object("Press").GetComponent<platform::Button>()->Click();
  // The starred call reaches all three rings in child order before the next call runs; the plain
  // path "Line/Part1/Ring" then reaches Ring1 alone.
  EXPECT_TRUE(testsupport::HasInOrder(
      engine.Logs(), {"0 Ring0 poke 4", "0 Ring1 poke 4", "0 Ring2 poke 4", "0 Ring1 poke"}));
}

TEST(ResponseList, AStarThatCannotStandForChildrenIsADataError) {
  struct Case {
    const char* object;
    const char* reason;
  };
  const Case cases[] = {
      {"*/Ring", "a \"*\" stands for the children of an object: write its path first"},
      {"Line/Part*", "a \"*\" stands alone between slashes, not in \"Line/Part*\""},
      {"Nowhere/*", "no object at path \"Nowhere\""},
      {"Line/Part0/Ring/*", "\"Line/Part0/Ring\" has no children for \"*\""},
      {"Line/*/Cap", "no object at path \"Line/Part0/Cap\""},
  };
  for (const Case& c : cases) {
    DataDir data;
    data.Scene("Boot", std::string(R"([
        {"name": "Line", "children": [{"name": "Part0", "children": [{"name": "Ring"}]}]},
        {"name": "Press", "components": [{"type": "Button", "onClick": [
            {"object": ")") +
                           c.object + R"(", "call": "SetActive", "arg": true}]}]}])");
    // Given a list, the load and the check record errors in it instead of stopping at the first.
    // Exactly one is expected, so a bad path must not set off further errors. Press is the second
    // object, hence "/objects/1" in the path.
    platform::DataErrors errors;
    auto catalog = platform::DataCatalog::Load(data.Path(), &errors);
    {
      platform::Engine engine(*catalog);
      engine.CheckData(&errors);
    }
    ASSERT_EQ(errors.All().size(), 1u) << c.object;
    EXPECT_EQ(errors.All()[0].Path(), "/objects/1/components/0/onClick/0/object") << c.object;
    EXPECT_EQ(errors.All()[0].Reason(), c.reason) << c.object;
  }
}

TEST(ResponseList, ObjectArgumentTakesAComponentOfASubclassOfTheParametersClass) {
  DataDir data;
  // The argument names an object, not a component. Guest has a UIRect ahead of its probe, so the
  // component has to be picked by type and not by being first.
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
  // Down and up at the same point make one click on Press. They are only queued here and take
  // effect once frames run.
  engine->QueuePointer({platform::PointerEvent::Kind::Down, 0.5f, 0.5f, 0});
  engine->QueuePointer({platform::PointerEvent::Kind::Up, 0.5f, 0.5f, 0});
  engine.RunFrames(2);
  // The error line starts with 1, unlike the 0 seen when a test clicks before any frame has run. A
  // frame count of 2 afterwards shows that the failure did not stop the loop.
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
  // The failing call sits between two good ones, so "poke 7" proves that the list went on past it.
  // Errors are captured apart from logs and leave no line here.
  EXPECT_EQ(engine.Logs(), (Lines{"0 Sleeper poke", "0 Sleeper poke 7"}));
}

// A button whose list clicks it again: the clicks stop 64 deep with one error line naming the
// list's owner, and the button works afresh from the next click on.
TEST(ResponseList, AListRunInsideItselfPastTheLimitIsDroppedWithOneErrorLine) {
  DataDir data = SleeperData(R"([{"object": "Sleeper", "call": "Poke"},
                                 {"object": "Press", "component": "Button", "call": "Click"}])");
  TestEngine engine(data);
  auto& button = *engine.Object("Press").GetComponent<platform::Button>();
  // The second click shows that the depth count went back to zero after the first. Captured lines
  // pile up, so they are cleared before each click to count one click at a time.
  for (int click = 0; click < 2; ++click) {
    engine.Capture().Clear();
    button.Click();
    // Each nested run pokes once and then clicks again, so 64 pokes mean 64 runs; the next one is
    // dropped before its own poke.
    EXPECT_EQ(engine.Logs().size(), 64u) << "click " << click;
    EXPECT_EQ(engine.Errors(),
              (Lines{"0 ResponseList: the responses of Button on 'Press', field 'onClick' ran "
                     "inside their own run 64 deep, so one of them sets the list off again "
                     "without end; that run and the nested ones after it are dropped"}));
  }
}

TEST(ResponseList, AStringArgumentPicksTheStringFormOverAnObjectForm) {
  DataDir data;
  // An object called "Printer" really exists, so the argument could be read as text or as a
  // reference. The logged "Printer" has to come from the string form.
  data.Scene("Boot", R"([
      {"name": "Printer", "components": [{"type": "ConsolePrinter"}]},
      {"name": "Press", "components": [{"type": "Button", "onClick": [
          {"object": "Printer", "call": "Print", "arg": "Printer"}]}]}])");
  TestEngine engine(data);
  engine.Object("Press").GetComponent<platform::Button>()->Click();
  EXPECT_EQ(engine.Logs(), (Lines{"0 Printer"}));
}

// Every form a type might declare of one operation, by its spelled-out name.
platform::OperationInfo Form(const std::string& spelled) {
  using platform::ParamKind;
  // Built once and shared by all cases. The object forms take their parameter from `ParamOf`,
  // because they also have to carry which class they accept.
  static const std::map<std::string, platform::Param> params = {
      {"Print()", {ParamKind::None}},
      {"Print(bool)", {ParamKind::Bool}},
      {"Print(int)", {ParamKind::Int}},
      {"Print(float)", {ParamKind::Float}},
      {"Print(string)", {ParamKind::String}},
      {"Print(Vector3)", {ParamKind::Vector3}},
      {"Print(object)", platform::ParamOf<platform::Tracked*>()},
      {"Print(TestProbe)", platform::ParamOf<testsupport::TestProbe*>()},
  };
  // The operation has no function to run, as these cases only choose a form and never call it.
  // `at` throws on a name that is not in the table, so a misspelled case fails instead of testing
  // something else.
  return {"Print", params.at(spelled), nullptr};
}

// The payload a list passes: "" none, else a form's parameter spelled out.
platform::Param Payload(const std::string& spelled) {
  // An empty text gives a default `Param`, meaning no payload. TestPointerProbe gets its own
  // branch because no form in the table takes it; another name is looked up as a form, "int" as
  // "Print(int)".
  if (spelled.empty()) return {};
  if (spelled == "TestPointerProbe") return platform::ParamOf<testsupport::TestPointerProbe*>();
  return Form("Print(" + spelled + ")").param;
}

TEST(ResponseList, OverloadRulesChooseTheSpelledFormThenTheArgumentsThenThePayloadsThenNone) {
  struct Case {
    std::vector<std::string> forms;  // in the order the type declares them
    std::string call;
    const char* arg;  // JSON, or nullptr for none
    std::string payload;
    std::string chosen;  // "" for none
  };
  // The order is chosen to catch a rule that takes the first form that fits: float is declared
  // ahead of int, yet the argument 3 must pick "Print(int)", and the form without a parameter
  // comes last.
  const std::vector<std::string> all = {"Print(Vector3)", "Print(float)",  "Print(int)",
                                        "Print(object)",  "Print(string)", "Print(bool)",
                                        "Print()"};
  // Conversion depends on where the value comes from. An argument 3 may widen to float if there is
  // no int form, but 2.5 never narrows to int. A payload is not converted: an int payload with
  // only float and empty forms picks "Print()". Nor does a TestPointerProbe payload pick
  // "Print(TestProbe)"; it goes to the object form or, without one, to "Print()".
  const Case cases[] = {
      // 1. A spelled-out form is taken as written, whatever the argument or payload.
      {all, "Print(float)", "3", "", "Print(float)"},
      {all, "Print()", nullptr, "int", "Print()"},
      {all, "Print(object)", "\"Printer\"", "", "Print(object)"},
      {{"Print(TestProbe)", "Print()"}, "Print(TestProbe)", nullptr, "", "Print(TestProbe)"},
      {{"Print(int)"}, "Print(bool)", "true", "", ""},
      {{"Print(TestProbe)"}, "Print(object)", nullptr, "", ""},
      // 2. A fixed argument: first the form of its own kind, then one that converts it.
      {all, "Print", "3", "", "Print(int)"},
      {{"Print(float)", "Print(int)"}, "Print", "3", "", "Print(int)"},
      {{"Print(float)"}, "Print", "3", "", "Print(float)"},
      {all, "Print", "2.5", "", "Print(float)"},
      {{"Print(int)"}, "Print", "2.5", "", ""},
      {all, "Print", "true", "", "Print(bool)"},
      {{"Print(int)", "Print()"}, "Print", "true", "", ""},
      {all, "Print", "[1, 2, 3]", "", "Print(Vector3)"},
      {{"Print(object)", "Print(string)"}, "Print", "\"Printer\"", "", "Print(string)"},
      {{"Print(object)"}, "Print", "\"Printer\"", "", "Print(object)"},
      {{"Print(TestProbe)", "Print(object)"}, "Print", "\"Printer\"", "", "Print(TestProbe)"},
      {all, "Print", "null", "", "Print(object)"},
      {all, "Print", "{}", "", ""},
      // An argument wins over the payload.
      {all, "Print", "\"x\"", "int", "Print(string)"},
      // 3. No argument: the form of the payload, else the one without a parameter.
      {all, "Print", nullptr, "int", "Print(int)"},
      {all, "Print", nullptr, "float", "Print(float)"},
      {{"Print(float)", "Print()"}, "Print", nullptr, "int", "Print()"},
      {{"Print(float)"}, "Print", nullptr, "int", ""},
      {all, "Print", nullptr, "", "Print()"},
      {{"Print(int)"}, "Print", nullptr, "", ""},
      {{"Print(TestProbe)", "Print(object)"}, "Print", nullptr, "TestProbe", "Print(TestProbe)"},
      {{"Print(TestProbe)", "Print(object)"},
       "Print",
       nullptr,
       "TestPointerProbe",
       "Print(object)"},
      {{"Print(TestProbe)", "Print()"}, "Print", nullptr, "TestPointerProbe", "Print()"},
  };
  for (const Case& c : cases) {
    std::vector<platform::OperationInfo> forms;
    for (const std::string& f : c.forms) forms.push_back(Form(f));
    // Pointers are taken only after `forms` is complete, because a later push_back could move its
    // elements and leave them dangling.
    std::vector<const platform::OperationInfo*> declared;
    for (const auto& f : forms) declared.push_back(&f);
    // A missing argument and a JSON null are different cases: the first reaches `ChooseForm` as a
    // null pointer, the second as a pointer to a null value, which picks the object form.
    const nlohmann::json arg = c.arg ? nlohmann::json::parse(c.arg) : nlohmann::json();
    const platform::OperationInfo* chosen = platform::ChooseForm(
        declared, platform::ParseCall(c.call), c.arg ? &arg : nullptr, Payload(c.payload));
    // No choice is compared as "", the same mark the table uses for none.
    EXPECT_EQ(chosen ? platform::SpelledForm(*chosen) : "", c.chosen)
        << c.call << " arg " << (c.arg ? c.arg : "none") << " payload '" << c.payload << "' of "
        << c.forms.size() << " forms";
  }
}

}  // namespace
