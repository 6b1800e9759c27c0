/*
 * Plays timed presses, releases and Enable calls against a drill in a one-station level and
 * compares the raises with a written list. A script maps a frame number to the actions that follow
 * that frame; Play steps the engine, applies the actions through the drill's own calls and returns
 * the collected raise lines. Several tests share one baseline, an opening screw and a regular
 * cycle, and either add a press to it or replace it. Frame length and times are binary fractions,
 * so held times and heights can be compared exactly.
 */
#include "game/stations/Drill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/object/Transform.h"
#include "support/SceneHarness.h"

namespace {

// Frames of an eighth of a second: rest 2 frames, descent 4, ascent 2, a screw of at most 8;
// the spinner turns 10 degrees a held frame.
constexpr const char* kAssets = R"({
  "Idle": {"type": "FloatVariable", "_value": 0.25},
  "Down": {"type": "FloatVariable", "_value": 0.5},
  "Up": {"type": "FloatVariable", "_value": 0.25},
  "Speed": {"type": "FloatVariable", "_value": 80},
  "MaxTime": {"type": "FloatVariable", "_value": 1},
  "Zero": {"type": "FloatVariable", "_value": 0},
  "ScrewStart": {"type": "FloatEvent"},
  "ScrewEnd": {"type": "FloatEvent"},
  "DrillUp": {"type": "VoidEvent"},
  "Entered": {"type": "VoidEvent"},
  "NotYet": {"type": "VoidEvent"}
})";

// Both parameters are asset names pasted into the JSON. An empty notReady leaves the "_onNotReady"
// key out altogether, so the drill has no channel to answer on. The head is placed at x 3 and z 1,
// off the axis, which lets a test see that the drill writes those coordinates too.
std::string Scene(const std::string& maxTime = "MaxTime", const std::string& notReady = "") {
  return R"({"objects": [{"name": "Station", "components": [{"type": "Drill",
    "_idleTime": "Idle", "_moveDownTime": "Down", "_moveUpTime": "Up", "_spinnerSpeed": "Speed",
    "_spinMaxTime": ")" +
         maxTime + R"(", "_startHeight": 2, "_enterHeight": 1.5,
    "_drillPart": "Station/Head", "_spinner": "Station/Head/Bit",
    "_movementCurve": {"keys": [[0, 1.5], [1, 1]]},
    "_onScrewStart": "ScrewStart", "_onScrewEnd": "ScrewEnd", "_onDrillUp": "DrillUp",
    "_onCircleHasEntered": "Entered")" +
         (notReady.empty() ? std::string() : R"(, "_onNotReady": ")" + notReady + "\"") + R"(}],
    "children": [{"name": "Head", "position": [3, 1.5, 1], "children": [{"name": "Bit"}]}]}]})";
}

// What the player does after a frame has run: p press, r release, e Enable.
using Script = std::multimap<long, char>;

// One drill level, played by a script.
class DrillWorld {
 public:
  explicit DrillWorld(const std::string& scene = Scene()) {
    world.Assets(kAssets);
    world.Scene("Level", scene);
    world.SetDeltaTime(0.125f);
    world.Start("Level");
    drill = &world.Get<Drill>("Level", "Station");
  }
  // Plays the script up to and including frame `last`; returns the raises, "<frame> <channel>".
  std::vector<std::string> Play(const Script& script, long last) {
    // Starts at the engine's current frame, so a second call carries on where the first stopped.
    // An entry for that very frame is applied without running a frame, and would be applied twice
    // if both scripts held it; entries for earlier frames are skipped.
    for (long frame = world.GetEngine().Frame(); frame <= last; ++frame) {
      if (frame > world.GetEngine().Frame()) world.RunFrames(1);
      // A multimap keeps equal keys in insertion order: {2, 'p'} before {2, 'r'} is a press and
      // then a release, and a press inserted into the baseline comes after the actions already
      // listed for its frame.
      auto [from, to] = script.equal_range(frame);
      for (auto it = from; it != to; ++it) {
        if (it->second == 'p') drill->StartSpinning();
        if (it->second == 'r') drill->StopSpinning();
        if (it->second == 'e') drill->Enable();
      }
    }
    std::vector<std::string> out;
    for (const auto& line : world.Lines())
      if (line.find(" raise ") != std::string::npos) out.push_back(line);
    return out;
  }
  float Height() { return world.Object("Level", "Station/Head").GetTransform().Position().y; }
  float Turned() {
    return world.Object("Level", "Station/Head/Bit").GetTransform().EulerAngles().y;
  }

  SceneHarness world;
  Drill* drill = nullptr;
};

// Enabled at once; the opening screw held 3 frames, the next screw 3 frames.
const Script kBaseline{{1, 'e'}, {2, 'p'}, {4, 'r'}, {16, 'p'}, {18, 'r'}};
// The first screw counts frames 3, 4 and 5, so 3 * 0.125 = 0.375, and the ascent ends two frames
// later. The first descent ends 7 frames after that, one more than rest and descent need, because
// a frame lies between the opening ascent and the first rest. The regular cycle takes just the 6:
// 21 to 27.
const std::vector<std::string> kBaselineRaises{
    "2 raise ScrewStart 1",  "5 raise ScrewEnd 0.375",  "7 raise DrillUp",  "14 raise Entered",
    "16 raise ScrewStart 1", "19 raise ScrewEnd 0.375", "21 raise DrillUp", "27 raise Entered"};

TEST(DrillTest, OpeningScrewThenARegularCycleRaiseInOrder) {
  DrillWorld w;
  EXPECT_EQ(w.Play(kBaseline, 30), kBaselineRaises);
}

// The added press has no release of its own. A drill that remembered it would start a screw or
// shift a later raise, so the list must stay the baseline's up to frame 30, three frames past its
// last raise.
TEST(DrillTest, PressesWhileTheDrillIgnoresThemLeaveNoTrace) {
  const struct {
    const char* phase;
    long frame;
  } cases[] = {{"opening screw", 3},
               {"opening ascent", 6},
               {"between the opening ascent and the first rest", 7},
               {"rest", 9},
               {"descent", 12},
               {"screw", 17},
               {"ascent", 20},
               {"rest after ascent", 23}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    DrillWorld w;
    Script script = kBaseline;
    script.insert({c.frame, 'p'});
    EXPECT_EQ(w.Play(script, 30), kBaselineRaises);
  }
}

TEST(DrillTest, APressTheDrillCannotTakeYetIsToldNotYetAndStillIgnored) {
  const struct {
    const char* phase;
    long frame;
    bool notYet;
  } cases[] = {{"opening screw (already held)", 3, false},
               {"opening ascent", 6, true},
               {"rest", 9, true},
               {"descent", 12, true},
               {"screw (already held)", 17, false},
               {"ascent", 20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    DrillWorld w(Scene("MaxTime", "NotYet"));
    Script script = kBaseline;
    script.insert({c.frame, 'p'});
    std::vector<std::string> expected = kBaselineRaises;
    if (c.notYet) {
      // std::stol reads the digits before the space, which are the frame. The answer goes in front
      // of the first later raise: a press in frame 6 lands between "5 raise ScrewEnd 0.375" and "7
      // raise DrillUp". No answered press shares its frame with a baseline raise.
      const auto at = std::find_if(expected.begin(), expected.end(),
                                   [&](const std::string& l) { return std::stol(l) > c.frame; });
      expected.insert(at, std::to_string(c.frame) + " raise NotYet");
    }
    EXPECT_EQ(w.Play(script, 30), expected);
  }
}

TEST(DrillTest, EdgeCasesOfTheStateTable) {
  // The frames follow from the step counts. A time-out comes 8 frames after the press: 2 to 10, or
  // 16 to 24. After a regular time-out the ascent ends 3 frames later, at 27, against 2 after a
  // release. A press outside the ring raises no ScrewStart, and its release reports a held time of
  // 0.
  const struct {
    const char* name;
    Script script;
    long last;
    std::vector<std::string> raises;
  } cases[] = {
      {"press and release in one frame: a screw of one frame",
       {{1, 'e'}, {2, 'p'}, {2, 'r'}},
       4,
       {"2 raise ScrewStart 1", "3 raise ScrewEnd 0.125"}},
      {"opening held past the maximum: the time-out, and the late release changes nothing",
       {{1, 'e'}, {2, 'p'}, {20, 'r'}},
       30,
       {"2 raise ScrewStart 1", "10 raise ScrewEnd 1", "12 raise DrillUp", "19 raise Entered"}},
      {"regular screw held past the maximum",
       {{1, 'e'}, {2, 'p'}, {4, 'r'}, {16, 'p'}, {40, 'r'}},
       40,
       {"2 raise ScrewStart 1", "5 raise ScrewEnd 0.375", "7 raise DrillUp", "14 raise Entered",
        "16 raise ScrewStart 1", "24 raise ScrewEnd 1", "27 raise DrillUp", "33 raise Entered"}},
      {"Enable twice: the cycle finishes, then the drill stays up; one more press is taken "
       "outside the ring, and no further one",
       {{1, 'e'},
        {2, 'p'},
        {4, 'r'},
        {16, 'p'},
        {17, 'e'},
        {18, 'r'},
        {30, 'p'},
        {32, 'r'},
        {36, 'p'},
        {38, 'r'}},
       45,
       {"2 raise ScrewStart 1", "5 raise ScrewEnd 0.375", "7 raise DrillUp", "14 raise Entered",
        "16 raise ScrewStart 1", "19 raise ScrewEnd 0.375", "21 raise DrillUp",
        "33 raise ScrewEnd 0"}},
      {"not enabled: the opening, one press outside the ring, then Enable starts the cycles",
       {{2, 'p'}, {4, 'r'}, {10, 'p'}, {12, 'r'}, {14, 'p'}, {15, 'e'}, {30, 'p'}, {31, 'r'}},
       40,
       {"2 raise ScrewStart 1", "5 raise ScrewEnd 0.375", "7 raise DrillUp", "13 raise ScrewEnd 0",
        "22 raise Entered", "30 raise ScrewStart 1", "32 raise ScrewEnd 0.25", "34 raise DrillUp",
        "40 raise Entered"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrillWorld w;
    EXPECT_EQ(w.Play(c.script, c.last), c.raises);
  }
}

// The press is made after frame 2 has run, yet both raises carry frame 2, so they come from the
// press itself and need no release.
TEST(DrillTest, NoScrewTimeEndsEveryScrewInTheFrameOfThePress) {
  DrillWorld w(Scene("Zero"));
  EXPECT_EQ(w.Play({{2, 'p'}}, 3),
            (std::vector<std::string>{"2 raise ScrewStart 0", "2 raise ScrewEnd 0"}));
}

TEST(DrillTest, TheOpeningScrewFollowsTheCurveAndTurnsTheSpinnerWhileHeld) {
  DrillWorld w;
  w.Play({{1, 'e'}, {2, 'p'}}, 2);
  EXPECT_EQ(w.Height(), 1.5f) << "t = 0 at the press";
  // The empty script keeps the press held. Two more frames bring the time to 0.25, and the curve
  // gives 1.5 - 0.5 * 0.25 = 1.375. The spinner has turned three times, the frame of the press
  // included: 3 * 10 degrees.
  w.Play({}, 4);
  EXPECT_EQ(w.Height(), 1.375f) << "t = 0.25";
  EXPECT_NEAR(w.Turned(), 30.0f, 1e-3f);
  const platform::Vector3 at = w.world.Object("Level", "Station/Head").GetTransform().Position();
  EXPECT_EQ(at.x, 0.0f) << "the drill moves on the world's vertical axis";
  EXPECT_EQ(at.z, 0.0f);
}

TEST(DrillTest, TheDescentStopsAboveTheRingAndTheAscentExactlyAtTheTop) {
  DrillWorld w;
  // The descent covers 2 to 1.5 in 4 frames, 0.125 a frame. The height after three steps, 2 -
  // 0.375 = 1.625, is the last one written.
  w.Play(kBaseline, 14);
  EXPECT_EQ(w.Height(), 1.625f) << "the last write is a frame's travel above 1.5";
  // Continues from frame 14, so the Enable and the opening screw are not listed again.
  w.Play({{16, 'p'}, {18, 'r'}}, 21);
  EXPECT_EQ(w.Height(), 2.0f);
}

}  // namespace
