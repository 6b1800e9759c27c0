/*
 * Tests the data check, which lists every error where a normal start stops at the first. Each test
 * writes a small data folder, runs the check on it and compares the lines, usually in full,
 * because the file, the JSON path and the reason are what a data author works from. The result is
 * 0 without errors and 3 with them, and a list of errors ends with a line that counts them.
 * StartupMessage runs a real start on the same data, to show that both report the same first
 * error.
 */
#include "app/Check.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Wiring.h"
#include "support/TestSupport.h"

using testsupport::DataDir;

namespace {

struct CheckResult {
  int code;
  std::vector<std::string> lines;
};

// Captures the check's output and splits it at line ends, so tests can compare it line by line;
// the final count is one of the lines.
CheckResult Check(const DataDir& data) {
  std::ostringstream out;
  const int code = app::RunCheck(data.Path(), out);
  CheckResult r{code, {}};
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) r.lines.push_back(line);
  return r;
}

// The one message a normal start-up gives for the same data.
std::string StartupMessage(const DataDir& data) {
  // Asks for no frames, as the start is expected to fail while loading, with code 3. The program's
  // prefix and the closing line end are then cut off, which leaves text that can be compared
  // directly with a line of the check.
  std::ostringstream out, err;
  EXPECT_EQ(
      app::Run({"--headless", "--data", data.Path(), "--frames", "0"}, app::GameWiring(), out, err),
      3);
  std::string message = err.str();
  const std::string prefix = "toyfactory: bad data: ";
  EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
  message = message.substr(prefix.size());
  if (!message.empty() && message.back() == '\n') message.pop_back();
  return message;
}

TEST(Check, ShippedDataHasNoErrors) {
  std::ostringstream out;
  // The output is attached to the assertion, so a failure shows the errors themselves.
  EXPECT_EQ(app::RunCheck(std::string(TF_SOURCE_DIR) + "/data", out), 0) << out.str();
  EXPECT_NE(out.str().find("no errors"), std::string::npos) << out.str();
}

TEST(Check, ListsEveryErrorOfEveryFileWithFilePathAndReasonAndExitsThree) {
  DataDir data;
  // Every kind of file holds at least one fault: two in the game file, six in Boot, one in Broken,
  // two in the assets and one in the template, which makes the 12 of the last line. The faults
  // also differ in kind, from an unknown key and a value out of range to a wrong type, a missing
  // name and broken JSON.
  data.Game(R"({"boot": "Boot", "window": {"width": -1}, "colour": 1})")
      .Scene("Boot", R"([{"name": "A", "bogus": 1, "components": [
            {"type": "Nope"},
            {"type": "Text", "size": "big", "colour": [1, 0, 0]}]},
          {"components": [{"type": "Text", "text": 3}]}])")
      .Raw("scenes/Broken.json", "{\"objects\": [")
      .Assets("things", R"({"Speed": {"type": "FloatVariable", "_value": "fast"},
                            "Gizmo": {"type": "Gadget"}})")
      .Template("Crate", R"({"name": "Crate", "components": [{"type": "Text", "sise": 1}]})");
  const CheckResult r = Check(data);
  EXPECT_EQ(r.code, 3);
  const std::string game = data.FileAt("game.json"), boot = data.FileAt("scenes/Boot.json");
  const std::string things = data.FileAt("assets/things.json");
  // The order is part of the expectation. The game file comes first, then the scene that cannot be
  // parsed, the assets, the readable scene and the template. Gizmo precedes Speed although it is
  // written after it. In Boot, faults of objects and component types come before faults in
  // component fields, so the missing name of object 1 stands above the bad colour of object 0.
  // Broken.json has 13 characters, hence column 14 for its unexpected end.
  const std::vector<std::string> expected = {
      game + ": /colour: unknown key \"colour\" (expected boot, window, services)",
      game + ": /window/width: expected a whole number of pixels from 1 to 16384, got -1",
      data.FileAt("scenes/Broken.json") +
          ": /: bad JSON at line 1, column 14: syntax error while parsing value - unexpected end "
          "of input; expected '[', '{', or a literal",
      things + ": /Gizmo/type: unknown asset type \"Gadget\"",
      things + ": /Speed/_value: expected a number, got the string \"fast\"",
      boot +
          ": /objects/0/bogus: unknown key \"bogus\" (an object has name, active, position, "
          "rotation, scale, layer, components, children)",
      boot + ": /objects/0/components/0/type: unknown component type \"Nope\"",
      boot + ": /objects/1/name: an object needs a \"name\" string",
      boot + ": /objects/0/components/1/colour: unknown field \"colour\" of Text",
      boot + ": /objects/0/components/1/size: expected a number, got the string \"big\"",
      boot + ": /objects/1/components/0/text: expected a string, got the number 3",
      data.FileAt("templates/Crate.json") +
          ": /object/components/0/sise: unknown field \"sise\" of Text",
      data.Path() + ": 12 errors",
  };
  EXPECT_EQ(r.lines, expected);
}

TEST(Check, ItsFirstErrorIsTheOneStartUpStopsAt) {
  DataDir data;
  // A scene, a template and an asset each hold one error, so the check could begin with any of
  // them.
  data.Scene("Boot", R"([{"name": "A", "components": [{"type": "Text", "size": "big"}]}])")
      .Template("Crate", R"({"name": "Crate", "components": [{"type": "Nope"}]})")
      .Assets("things", R"({"Gizmo": {"type": "Gadget"}})");
  const CheckResult r = Check(data);
  // Three errors and the count. The first line is compared with the start-up's message and not
  // with fixed text, so the test ties the two orders together without saying which file leads.
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_EQ(r.lines[0], StartupMessage(data));
}

TEST(Check, UsesOfABrokenAssetOrAnUnreadableFileSayWhyInsteadOfThatTheyAreMissing) {
  DataDir data;
  // Boot refers to a scene whose file cannot be parsed and to an asset whose type is misspelt.
  // Both exist, so calling them missing would send the author looking in the wrong place.
  data.Scene("Boot", R"([{"name": "A", "components": [
            {"type": "LoadSceneOnStart", "sceneToLoad": "Level"},
            {"type": "FloatListener", "_channel": "Moved"}]}])")
      .Raw("scenes/Level.json", "{")
      .Assets("things", R"({"Moved": {"type": "FloatEvnt"}})");
  const CheckResult r = Check(data);
  EXPECT_EQ(r.code, 3);
  // The broken scene, the broken asset, the use of that asset and the count make four. That leaves
  // no room for a further complaint about sceneToLoad, whose cause the first line already gives.
  ASSERT_EQ(r.lines.size(), 4u);
  EXPECT_NE(r.lines[0].find("Level.json: /: bad JSON"), std::string::npos) << r.lines[0];
  EXPECT_NE(r.lines[1].find("unknown asset type \"FloatEvnt\""), std::string::npos);
  EXPECT_NE(r.lines[2].find("/objects/0/components/1/_channel: shared asset \"Moved\" is not "
                            "usable: its definition has an error"),
            std::string::npos)
      << r.lines[2];
}

TEST(Check, ADirectoryThatIsNotThereIsOneError) {
  std::ostringstream out;
  // The folder itself is the fault, so the path is the root, and a single error is counted in the
  // singular.
  EXPECT_EQ(app::RunCheck("/nonexistent/data", out), 3);
  EXPECT_EQ(out.str(),
            "/nonexistent/data: /: is not a data directory\n/nonexistent/data: 1 error\n");
}

// Data that loads, but breaks when played: each row is one such fault, which --check lists as
// its own error line with the file, the JSON path and the reason.
TEST(Check, ListsDataThatWouldBreakInPlayWithItsPath) {
  // A level manager with two levels beside the scene's other objects.
  const std::string kManager = R"({"name": "Game", "components": [
      {"type": "LevelManager", "_levels": ["LevelA", "LevelB"]}]})";
  // Fills the curves of the press that need no more than two keys, so that its row fails only for
  // the ball without a box.
  const std::string kTwoKeys = R"({"keys": [[0, 0], [1, 1]]})";
  // Each row must contain one fault and nothing else. Settings that look unrelated are there for
  // that: a cylinder gets a _fallAnimation with one key because the curve is read at key 0, and
  // leaving it out is a fault with a row of its own.
  const struct {
    const char* fault;
    // The contents of the scene's array without its brackets, so a row can hold several objects
    // separated by commas.
    std::string objects;
    std::string line;  // after "<file>: "
  } cases[] = {
      {"fewer animation types than levels", kManager + R"(, {"name": "Tutorial", "components": [
           {"type": "TutorialView", "_animTypes": ["HOLD"]}]})",
       "/objects/1/components/0/_animTypes: has 1 entries, one a level, but the level manager "
       "LevelManager on 'Game' lists 2 levels in _levels"},
      {"more hints than levels", kManager + R"(, {"name": "Tutorial", "components": [
           {"type": "TutorialView", "_animTypes": ["HOLD", "TAP"],
            "_levelHints": ["a", "b", "c"]}]})",
       "/objects/1/components/0/_levelHints: has 3 entries, one a level, but the level manager "
       "LevelManager on 'Game' lists 2 levels in _levels"},
      {"the level list names a scene with a level manager",
       R"({"name": "Game", "components": [{"type": "LevelManager", "_levels": ["LevelA", "Boot"]}]})",
       "/objects/0/components/0/_levels/1: the scene \"Boot\" holds a level manager, not a level: "
       "each level is a scene of its own, loaded beside this one"},
      {"a curve with fewer keys than its use",
       R"({"name": "Ring", "components": [{"type": "Circle",
           "_spinRotation": {"keys": [[0, 0], [1, 90]]}, "_spinHeight": {"keys": [[0, 1]]}}]})",
       "/objects/0/components/0/_spinHeight/keys: this curve is read at its key 1 (counting from "
       "0), so it needs at least 2 keys; it has 1"},
      {"a curve left out that is read at a key",
       R"({"name": "Hole", "components": [{"type": "Cylinder"}]})",
       "/objects/0/components/0/_fallAnimation/keys: this curve is read at its key 0 (counting "
       "from 0), so it needs at least 1 keys; it has 0"},
      {"a colour channel outside 0..1",
       R"({"name": "Label", "components": [{"type": "Text", "color": [1, 1.5, 0]}]})",
       "/objects/0/components/0/color/1: a colour channel lies from 0 to 1, not 1.5"},
      {"a line of a part count its placement does not keep evenly spaced",
       R"({"name": "Line", "components": [{"type": "FactoryController",
           "_factoryParts": ["Line/A", "Line/B"]}], "children": [
           {"name": "A", "components": [{"type": "FactoryPart", "_index": 0}]},
           {"name": "B", "components": [{"type": "FactoryPart", "_index": 1}]}]})",
       "/objects/0/components/0/_factoryParts: has 2 parts, but the line puts the part it wraps "
       "at 2 x _moveOffset, which keeps it evenly spaced only with 3 parts standing at x = 0, "
       "_moveOffset and 2 x _moveOffset (or with 1): give it 1 or 3 parts"},
      // References that resolve, but to an object of the wrong kind: a copied level renamed by
      // text replace (Cylinder1 -> Cylinder3) renames paths inside it too.
      {"a component setting naming an object without that component",
       R"({"name": "Hole1", "children": [{"name": "Cylinder3", "components": [{"type": "Cylinder",
           "_fallAnimation": {"keys": [[0, 0]]}, "_capAnimator": "Hole1"}]}]})",
       "/objects/0/children/0/components/0/_capAnimator: object \"Hole1\" has no Animator "
       "component"},
      {"a listener on a channel of another type",
       R"({"name": "Listen", "components": [{"type": "FloatListener", "_channel": "Moved"}]})",
       "/objects/0/components/0/_channel: shared asset \"Moved\" is a IntEvent, not a FloatEvent"},
      {"a call to a component its object does not have",
       R"({"name": "Go", "components": [{"type": "Button", "onClick": [
           {"object": "Go", "component": "Drill", "call": "Enable"}]}]})",
       "/objects/0/components/0/onClick/0/component: object \"Go\" has no Drill component"},
      {"a call's fixed argument naming an object of another kind",
       R"({"name": "Go", "components": [{"type": "Button", "onClick": [
           {"asset": "Parts", "call": "Add", "arg": "Go"}]}]})",
       "/objects/0/components/0/onClick/0/arg: object \"Go\" has no FactoryPart component"},
      {"a spawner whose line holds a part without a base",
       R"({"name": "Line", "components": [{"type": "FactoryController",
           "_factoryParts": ["Line/Part0"]}], "children": [
           {"name": "Part0", "components": [{"type": "FactoryPart"}]}]},
          {"name": "Spawner", "components": [{"type": "CylinderSpawner",
           "_factoryController": "Line"}]})",
       "/objects/1/components/0/_factoryController: the line's part 'Line/Part0' has no "
       "CylinderBase: the spawner fills the holes of the current part's base"},
      {"a spawner whose shot has no mesh",
       R"({"name": "Spawner", "components": [{"type": "CylinderSpawner", "_spawnPrefab": "Bare"}]})",
       "/objects/0/components/0/_spawnPrefab: the template \"Bare\" has no MeshRenderer on an "
       "active object: a missed shot is a copy of it, coloured as the spawner"},
      {"a hold meter's mark outside the meter",
       R"({"name": "Meter", "components": [{"type": "HoldMeter", "_goodMark": "Mark"}]},
          {"name": "Mark", "components": [{"type": "UIRect"}]})",
       "/objects/0/components/0/_goodMark: the mark 'Mark' is not a child of the meter 'Meter': "
       "a mark stands along its parent's rectangle"},
      {"a button row across two parents",
       R"({"name": "Row", "components": [{"type": "ButtonRow", "_buttons": ["Row/A", "B"]}],
           "children": [{"name": "A", "components": [{"type": "UIRect"}]}]},
          {"name": "B", "components": [{"type": "UIRect"}]})",
       "/objects/0/components/0/_buttons/1: the button 'B' is not a sibling of 'Row/A': a row is "
       "laid out in one parent's rectangle"},
      {"a press handed a ball without a box by the listener of the ball's channel",
       R"({"name": "Line", "children": [{"name": "Ball0", "components": [
           {"type": "FactoryPart", "_onFactoryPartPublished": "Published"}, {"type": "RigidBody"}]}]},
          {"name": "Press", "components": [{"type": "Press", "_holderMovement": )" +
           kTwoKeys + R"(, "_pressMovement": )" + kTwoKeys + R"(, "_scoopMovement": )" + kTwoKeys +
           R"(, "_scoopBack": )" + kTwoKeys + R"(, "_ballHolderMovement": )" + kTwoKeys +
           R"(, "_ballColliderHeight": )" + kTwoKeys + R"(,
           "_ballPressMovement": {"keys": [[0, 0], [0.5, 1], [1, 1]]}}]},
          {"name": "OnBall", "components": [{"type": "FactoryPartListener", "_channel": "Published",
           "_responses": [{"object": "Press", "component": "Press", "call": "SetBall"}]}]})",
       "/objects/1/components/0: the ball 'Line/Ball0', which FactoryPartListener on 'OnBall' "
       "hands to SetBall, has no BoxCollider: the press carries the ball's body and presses its "
       "box"},
      {"a call's trigger the animator does not declare, the animator later in the file",
       R"({"name": "Go", "components": [{"type": "Button", "onClick": [
           {"object": "Cap", "component": "Animator", "call": "SetTrigger", "arg": "Ply"}]}]},
          {"name": "Cap", "components": [{"type": "Animator", "triggers": ["Play"]}]})",
       "/objects/0/components/0/onClick/0/arg: the Animator on \"Cap\" has no trigger \"Ply\" in "
       "its triggers"},
      {"a call's clip the player does not list",
       R"({"name": "Hint", "components": [{"type": "AnimationPlayer"}, {"type": "Button",
           "onClick": [{"object": "Hint", "component": "AnimationPlayer", "call": "Play",
                        "arg": "Wave"}]}]})",
       "/objects/0/components/1/onClick/0/arg: the AnimationPlayer on \"Hint\" has no clip named "
       "\"Wave\" in its clips"},
      {"a cylinder's cap animator without the trigger a landing sets",
       R"({"name": "Hole", "components": [{"type": "Cylinder", "_fallAnimation": {"keys": [[0, 0]]},
           "_capAnimator": "Hole/Cap"}], "children": [
           {"name": "Cap", "components": [{"type": "Animator", "triggers": ["Pop"]}]}]})",
       "/objects/0/components/0/_capAnimator: the Animator on \"Hole/Cap\" has no trigger "
       "\"Play\": the cylinder sets it as it lands"},
      {"a turn of no time",
       R"({"name": "Turn", "components": [{"type": "TurningPoint", "_fullCircleTime": "NoTime"}]})",
       "/objects/0/components/0/_fullCircleTime: the time of one turn \"NoTime\" is -2 s; it must "
       "be above 0 s"},
  };
  // All rows share the same surroundings, so that their references resolve and only the intended
  // fault is left. LevelA and LevelB exist as empty scenes for the level manager, NoTime is -2 for
  // the turn that must last longer than 0 s, and Moved is an IntEvent for the listener that wants
  // a FloatEvent. Bare has a MeshRenderer, but on an inactive child, which does not count.
  for (const auto& c : cases) {
    DataDir data;
    data.Scene("Boot", "[" + c.objects + "]")
        .Scene("LevelA", "[]")
        .Scene("LevelB", "[]")
        .Assets("times", R"({"NoTime": {"type": "FloatVariable", "_value": -2},
                             "Moved": {"type": "IntEvent"}, "Parts": {"type": "FactoryPartSet"},
                             "Published": {"type": "FactoryPartEvent"}})")
        .Template("Bare", R"({"name": "Bare", "children": [{"name": "Hidden", "active": false,
                             "components": [{"type": "MeshRenderer"}]}]})");
    const CheckResult r = Check(data);
    EXPECT_EQ(r.code, 3) << c.fault;
    // Exactly two lines are allowed, the fault and its count, so a fault that sets off a second
    // message fails the row.
    EXPECT_EQ(r.lines, (std::vector<std::string>{data.FileAt("scenes/Boot.json") + ": " + c.line,
                                                 data.Path() + ": 1 error"}))
        << c.fault;
  }
}

}  // namespace

// A copied level renamed by text replace: each reference that now resolves to an object of the
// wrong kind is its own line, in the order of the objects that hold them, and start-up stops at
// the first.
TEST(Check, ReferencesOfTheWrongKindAreListedInDocumentOrder) {
  DataDir data;
  // Cap has an Animator without triggers, so the button's "Pop" and the cylinder's "Play" both
  // fail on it. Part0 is a FactoryPart without a CylinderBase, which fails the spawner. The rest
  // is valid: a line may have one part, and the fall curve has the one key it needs.
  data.Scene("Boot", R"([
      {"name": "Go", "components": [{"type": "Button", "onClick": [
          {"object": "Line/Part0/Hole3/Cylinder3/Cap", "component": "Animator",
           "call": "SetTrigger", "arg": "Pop"}]}]},
      {"name": "Line", "components": [{"type": "FactoryController", "_factoryParts": ["Line/Part0"]}],
       "children": [{"name": "Part0", "components": [{"type": "FactoryPart"}], "children": [
          {"name": "Hole3", "children": [{"name": "Cylinder3", "components": [
              {"type": "Cylinder", "_fallAnimation": {"keys": [[0, 0]]},
               "_capAnimator": "Line/Part0/Hole3/Cylinder3/Cap"}],
           "children": [{"name": "Cap", "components": [{"type": "Animator"}]}]}]}]}]},
      {"name": "Spawner", "components": [{"type": "CylinderSpawner", "_factoryController": "Line"}]}
  ])");
  const CheckResult r = Check(data);
  const std::string file = data.FileAt("scenes/Boot.json") + ": ";
  EXPECT_EQ(r.code, 3);
  // Lines follow the object that holds the reference, not the one it names: the button in object 0
  // comes first although the animator it calls is inside object 1.
  EXPECT_EQ(
      r.lines,
      (std::vector<std::string>{
          file + "/objects/0/components/0/onClick/0/arg: the Animator on "
                 "\"Line/Part0/Hole3/Cylinder3/Cap\" has no trigger \"Pop\" in its triggers",
          file + "/objects/1/children/0/children/0/children/0/components/0/_capAnimator: the "
                 "Animator on \"Line/Part0/Hole3/Cylinder3/Cap\" has no trigger \"Play\": the "
                 "cylinder sets it as it lands",
          file + "/objects/2/components/0/_factoryController: the line's part 'Line/Part0' "
                 "has no CylinderBase: the spawner fills the holes of the current part's base",
          data.Path() + ": 3 errors"}));
  EXPECT_EQ(StartupMessage(data), r.lines[0]);
}

// A template of values of the wrong kind is that template's error; the checks of the scenes that
// name it read it as it stands and go on (they once threw the JSON library's own error).
TEST(Check, ASpawnersShotTemplateOfValuesOfTheWrongKindIsItsOwnError) {
  // The first template has a number where `active` needs true or false, and the second has a
  // number as a component's type.
  for (const char* shot : {R"({"name": "Odd", "active": 1, "components": [{"type": "Transform"}]})",
                           R"({"name": "Odd", "components": [{"type": 5}]})"}) {
    DataDir data;
    // The spawner names the template, so checking this scene makes the check look for a
    // MeshRenderer inside the malformed values.
    data.Scene("Boot", R"([{"name": "Spawner", "components": [
                   {"type": "CylinderSpawner", "_spawnPrefab": "Odd"}]}])")
        .Scene("LevelA", "[]")
        .Scene("LevelB", "[]")
        .Template("Odd", shot);
    const CheckResult r = Check(data);
    EXPECT_EQ(r.code, 3) << shot;
    ASSERT_FALSE(r.lines.empty()) << shot;
    // The number of errors is left open, and only the count line has to agree with it: two lines
    // must end in "1 error", three in "2 errors". Reaching this line at all shows that no
    // exception escaped.
    EXPECT_EQ(r.lines.back(), data.Path() + ": " + std::to_string(r.lines.size() - 1) +
                                  (r.lines.size() == 2 ? " error" : " errors"))
        << shot;
  }
}
