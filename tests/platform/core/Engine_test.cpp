/*
 * Runs whole engines on small data directories written by each test and compares the captured
 * lines, the scene trees and the counters with what is expected. Most tests build a DataDir, start
 * a TestEngine on it with the scene "Boot", change something and step frames by hand. Captured
 * lines start with the frame number, and what happens before the first step is frame 0. Scene
 * operations, destruction and pointer events are only queued by their calls, so a test has to run
 * a frame before it can see their effect.
 */
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Wiring.h"
#include "platform/base/Log.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

using platform::Log;
using testsupport::DataDir;
using testsupport::Lines;
using testsupport::TestEngine;

namespace {

std::vector<std::string> LinesOfFrame(const std::vector<std::string>& lines, long frame) {
  std::vector<std::string> out;
  // The space after the number keeps frame 1 from also taking the lines of frame 10. The search
  // below is tied to position 0, so a number later in a line does not match.
  const std::string prefix = std::to_string(frame) + " ";
  for (const auto& line : lines)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// Logs its step when the engine steps it, to place physics among the frame's steps.
class LoggingSystem : public platform::FrameSystem {
 public:
  void Step(float) override { Log::Info("system"); }
};

// Touches every step of the frame: a routine and a tween from its first frame, a spawn in
// frame 1, a scene load and a destroy in frame 2.
class FrameOrderDriver : public platform::Component {
 protected:
  void OnFirstFrame() override {
    Log::Info("Driver first");
    StartRoutine(Ticks());
    GetEngine().Tweens().Value(
        0, 1, 10, [](float) { Log::Info("Driver tween"); }, this);
  }
  void OnFrame() override {
    Log::Info("Driver frame");
    platform::Engine& engine = GetEngine();
    // This runs in the update step, after the frame's first-frame calls are over, so the spawned
    // object is created and enabled in frame 1 but gets its own first-frame call in frame 2.
    if (engine.Frame() == 1) engine.Instantiate("Spawned", nullptr, {}, {});
    if (engine.Frame() == 2) {
      // The load and the destroy are both asked for in the update step, yet they show up in the
      // log after the routine and the tween, each in its own later step.
      engine.LoadSceneAdditive("Extra");
      engine.Destroy(*engine.ActiveScene()->FindPath("Doomed"));
    }
  }

 private:
  static platform::Routine Ticks() {
    // The wait comes before the log, so starting the routine writes nothing in frame 1. With the
    // two lines swapped, the frame's expected lines would no longer hold.
    for (;;) {
      co_await platform::NextFrame{};
      Log::Info("Driver routine");
    }
  }
};

DataDir FrameOrderData() {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Doomed", "components": [{"type": "TestProbe", "label": "Doomed", "logFrames": false}]},
      {"name": "Driver"}])")
      .Scene("Extra",
             R"([{"name": "Extra", "components": [{"type": "TestProbe", "label": "Extra"}]}])")
      .Template("Spawned", R"({"name": "Spawned",
          "components": [{"type": "TestProbe", "label": "Spawned", "logFrames": false}]})");
  return data;
}

TEST(EngineFrame, RunsFirstFrameCallsPhysicsInputUpdatesRoutinesTweensSceneOpsThenDestroys) {
  DataDir data = FrameOrderData();
  TestEngine engine(data);
  engine->AddSystem(std::make_unique<LoggingSystem>());
  // The data gives Driver no component; this one is added in code, after Doomed's probe has been
  // loaded, and its first-frame call comes after Doomed's.
  engine.Object("Driver").AddComponent<FrameOrderDriver>();
  engine.RunFrames(1);
  // Queued between the frames, the loss of focus is delivered in frame 2, after the physics step
  // and before the updates.
  engine->QueueFocus(false);
  engine.RunFrames(1);
  const auto& lines = engine.Capture().Lines();
  // The routine began to wait and the tween was made in frame 1: both first run in frame 2.
  EXPECT_EQ(LinesOfFrame(lines, 1),
            (Lines{"1 log Doomed first", "1 log Driver first", "1 log system", "1 log Driver frame",
                   "1 spawn Spawned Spawned", "1 log Spawned create", "1 log Spawned enable"}));
  EXPECT_EQ(
      LinesOfFrame(lines, 2),
      (Lines{"2 log Spawned first", "2 log system", "2 log Doomed focus lost",
             "2 log Spawned focus lost", "2 log Driver frame", "2 log Driver routine",
             "2 log Driver tween", "2 scene load Extra", "2 log Extra create", "2 log Extra enable",
             "2 destroy Doomed", "2 log Doomed disable", "2 log Doomed destroy"}));
  EXPECT_EQ(engine->FindScene("Boot")->FindPath("Doomed"), nullptr);
}

TEST(EngineFrame, FrameTimeIsRawTimeTimesTheGlobalTimeScale) {
  DataDir data;
  data.Scene("Boot", "[]");
  TestEngine engine(data);
  engine->SetTimeScale(0.5f);
  engine.RunFrames(1, 0.25f);
  // 0.25 s of raw time at half speed is 0.125 s. These values are exact in binary, so the test can
  // compare them without a tolerance.
  EXPECT_EQ(engine->DeltaTime(), 0.125f);
  engine->SetTimeScale(0);
  engine.RunFrames(1, 0.25f);
  EXPECT_EQ(engine->DeltaTime(), 0.0f);
}

TEST(EngineFrame, DisabledComponentGetsItsFirstFrameCallInTheFrameAfterItIsEnabled) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "components": [
      {"type": "TestProbe", "label": "A", "enabled": false, "logFrames": false}]}])");
  TestEngine engine(data);
  engine.RunFrames(2);
  engine.Object("A").GetComponent<testsupport::TestProbe>()->SetEnabled(true);
  engine.RunFrames(2);
  // A disabled component is still created with its scene, in frame 0. It is enabled after frame 2
  // has run, so that line still carries a 2, and the first-frame call follows in frame 3.
  EXPECT_EQ(engine.Logs(), (Lines{"0 A create", "2 A enable", "3 A first"}));
}

TEST(EngineFrame, DestroyWaitsForTheEndOfTheFrame) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "components": [{"type": "TestProbe", "label": "A",
      "logFrames": false}], "children": [{"name": "B", "components": [
      {"type": "TestProbe", "label": "B", "logFrames": false}]}]}])");
  TestEngine engine(data);
  engine.RunFrames(1);
  engine->Destroy(engine.Object("A"));
  engine->Destroy(engine.Object("A"));  // a second request is no second destruction
  // Nothing has gone yet: until the end of the next frame the object and its child can still be
  // found by path.
  EXPECT_NE(engine->ActiveScene()->FindPath("A/B"), nullptr);
  engine.RunFrames(1);
  EXPECT_EQ(engine->ActiveScene()->FindPath("A"), nullptr);
  EXPECT_EQ(engine->LiveObjectCount(), 0u);
  EXPECT_EQ(engine.Errors(), (Lines{}));
  // The child is taken down before its parent, and each object is disabled before it is destroyed.
  // A single "destroy A" line shows that the second request added nothing.
  EXPECT_EQ(LinesOfFrame(engine.Capture().Lines(), 2),
            (Lines{"2 destroy A", "2 log B disable", "2 log B destroy", "2 log A disable",
                   "2 log A destroy"}));
}

// ---- scene manager ----

DataDir TwoScenes() {
  DataDir data;
  data.Scene("Boot", R"([{"name": "Root", "components": [{"type": "TestProbe", "label": "Boot",
      "logFrames": false}]}])")
      .Scene("Level", R"([{"name": "Root", "components": [{"type": "TestProbe", "label": "Level",
      "logFrames": false}]}])");
  return data;
}

TEST(EngineScenes, LoadByNameUnloadsEverySceneThenLoadsInTheSceneStep) {
  DataDir data = TwoScenes();
  TestEngine engine(data);
  engine.RunFrames(1);
  // The call hands back an operation to poll. It is asked for after frame 1, so it is done in
  // frame 2, and until then the old scene stays loaded.
  auto op = engine->LoadScene("Level");
  EXPECT_FALSE(op->IsDone());
  EXPECT_NE(engine->FindScene("Boot"), nullptr);
  engine.RunFrames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(op->DoneFrame(), 2);
  EXPECT_EQ(engine->FindScene("Boot"), nullptr);
  ASSERT_NE(engine->FindScene("Level"), nullptr);
  EXPECT_EQ(engine->ActiveScene(), engine->FindScene("Level"));
  // The old scene is taken down completely before the new one is made, so objects of the two never
  // live side by side in a plain load.
  EXPECT_EQ(LinesOfFrame(engine.Capture().Lines(), 2),
            (Lines{"2 scene unload Boot", "2 log Boot disable", "2 log Boot destroy",
                   "2 scene load Level", "2 log Level create", "2 log Level enable"}));
}

TEST(EngineScenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesOnlyItsScene) {
  DataDir data = TwoScenes();
  TestEngine engine(data);
  engine->LoadSceneAdditive("Level");
  engine.RunFrames(1);
  EXPECT_EQ(engine->Scenes().size(), 2u);
  EXPECT_EQ(engine->ActiveScene(), engine->FindScene("Boot"));
  EXPECT_TRUE(engine->SetActiveScene(engine->FindScene("Level")));
  EXPECT_EQ(engine->ActiveScene(), engine->FindScene("Level"));
  // Null is refused with false, and the scene that was active stays so.
  EXPECT_FALSE(engine->SetActiveScene(nullptr));
  engine->UnloadScene("Level");
  engine.RunFrames(1);
  EXPECT_EQ(engine->FindScene("Level"), nullptr);
  // Level was the active scene when it was unloaded; the role falls back to Boot, the scene that
  // remains.
  EXPECT_EQ(engine->ActiveScene(), engine->FindScene("Boot"));
}

TEST(EngineScenes, OperationsOnUnknownOrUnloadedScenesAreErrorLinesNotFaults) {
  DataDir data = TwoScenes();
  TestEngine engine(data);
  auto load = engine->LoadSceneAdditive("Nowhere");
  auto unload = engine->UnloadScene("Level");
  engine.RunFrames(1);
  // A failed operation also counts as done, so code that waits for one is not left waiting; the
  // failure shows only in the error lines. "Level" exists in the data here but was never loaded,
  // which is a different error from an unknown name.
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(unload->IsDone());
  EXPECT_EQ(engine.Errors(),
            (Lines{"1 SceneError: no scene named \"Nowhere\" in the data directory",
                   "1 SceneError: cannot unload \"Level\": it is not loaded"}));
}

TEST(EngineScenes, InstantiatePutsTheTemplateUnderItsParentAtTheWorldPose) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "Holder", "position": [10, 0, 0], "scale": [2, 2, 2]}])")
      .Template("Box", R"({"name": "Box", "position": [5, 5, 5],
          "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
  TestEngine engine(data);
  platform::SceneObject& box = engine->Instantiate("Box", &engine.Object("Holder"), {1, 2, 3},
                                                   platform::Quaternion::Euler({0, 90, 0}));
  EXPECT_EQ(box.Path(), "Holder/Box");
  EXPECT_EQ(box.GetTransform().Position(), (platform::Vector3{1, 2, 3}));
  // The world position is turned into one local to Holder, which stands at x 10 with scale 2: (1 -
  // 10) / 2 = -4.5, 2 / 2 = 1 and 3 / 2 = 1.5. The template's own position of (5, 5, 5) is
  // replaced by the given pose.
  EXPECT_EQ(box.GetTransform().LocalPosition(), (platform::Vector3{-4.5f, 1, 1.5f}));
  EXPECT_EQ(engine.Object("Holder/Box/Lid").Parent(), &box);
  // Unlike a scene operation, which reports an unknown name as an error line when its step comes,
  // a spawn fails at the call.
  EXPECT_THROW(engine->Instantiate("Nope", nullptr, {}, {}), std::invalid_argument);
}

TEST(EngineScenes, SpawningStopsAtItsBoundsPerFrameAndInLiveObjects) {
  std::string crowd;
  // 999 children and their root make a template of 1,000 objects, so that the live-object bound is
  // reached with few spawns.
  for (int i = 0; i < 999; ++i) crowd += std::string(i ? ", " : "") + R"({"name": "P"})";
  DataDir data;
  data.Scene("Boot", "[]")
      .Template("Box", R"({"name": "Box"})")
      .Template("Crowd", R"({"name": "Crowd", "children": [)" + crowd + "]}");
  TestEngine engine(data);
  for (int i = 0; i < platform::Engine::kMaxSpawnsPerFrame; ++i)
    engine->Instantiate("Box", nullptr, {}, {});
  EXPECT_THROW(engine->Instantiate("Box", nullptr, {}, {}), std::logic_error);
  engine.RunFrames(1);
  EXPECT_NO_THROW(engine->Instantiate("Box", nullptr, {}, {})) << "the next frame may spawn again";

  // Objects of 1,000 each: the live-object bound is reached within a few frames.
  int spawned = 0;
  try {
    for (;; ++spawned) {
      engine->Instantiate("Crowd", nullptr, {}, {});
      // After every tenth crowd a frame is run, which opens a new allowance of spawns, so the loop
      // is meant to end at the live-object bound and not at the one per frame.
      if (spawned % 10 == 9) engine.RunFrames(1);
    }
  } catch (const std::logic_error& e) {
    // Both bounds throw the same type, so the message has to tell which of them was hit.
    EXPECT_NE(std::string(e.what()).find("live objects are the most the engine holds"),
              std::string::npos)
        << e.what();
  }
  EXPECT_EQ(spawned, 20) << "the bound is checked before each spawn";
  // Only the count before a spawn is compared with the bound, so the last crowd let in may carry
  // the total past it, by less than its own 1,000 objects.
  EXPECT_LT(engine->LiveObjectCount(), platform::Engine::kMaxLiveObjects + 1000);
}

// The count is kept between changes of the trees; each kind of change must count afresh.
TEST(EngineScenes, LiveObjectCountFollowsEveryKindOfTreeChange) {
  struct Case {
    const char* change;
    std::function<void(TestEngine&)> make;
    std::size_t after;
  };
  // Each number is the count expected after the change, starting from the three objects A, A/B and
  // C. Spawning a Pair adds two and gives 5, destroying A takes B along and leaves 1, and loading
  // Extra beside Boot adds X, Y and Z for 6.
  const std::vector<Case> cases = {
      {"spawn a root", [](TestEngine& e) { e->Instantiate("Pair", nullptr, {}, {}); }, 5},
      {"spawn under an object",
       [](TestEngine& e) { e->Instantiate("Pair", &e.Object("A"), {}, {}); }, 5},
      {"new empty object", [](TestEngine& e) { e->CreateObject("Empty"); }, 4},
      {"destroy a child", [](TestEngine& e) { e->Destroy(e.Object("A/B")); }, 2},
      {"destroy a root", [](TestEngine& e) { e->Destroy(e.Object("A")); }, 1},
      {"move a root under another",
       [](TestEngine& e) { e.Object("C").SetParent(&e.Object("A/B"), true); }, 3},
      {"move a child to the roots", [](TestEngine& e) { e.Object("A/B").SetParent(nullptr, true); },
       3},
      {"load a scene beside", [](TestEngine& e) { e->LoadSceneAdditive("Extra"); }, 6},
      {"load a scene alone", [](TestEngine& e) { e->LoadScene("Extra"); }, 3},
      {"unload a scene",
       [](TestEngine& e) {
         e->LoadSceneAdditive("Extra");
         e.RunFrames(1);
         e->UnloadScene("Extra");
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    DataDir data;
    data.Scene("Boot", R"([{"name": "A", "children": [{"name": "B"}]}, {"name": "C"}])")
        .Scene("Extra", R"([{"name": "X", "children": [{"name": "Y"}, {"name": "Z"}]}])")
        .Template("Pair", R"({"name": "Pair", "children": [{"name": "Inner"}]})");
    TestEngine engine(data);
    engine.RunFrames(1);
    // Reading the count before the change matters: it gives the engine a kept value, which would
    // show up as stale below if the change did not make it count afresh.
    EXPECT_EQ(engine->LiveObjectCount(), 3u);
    c.make(engine);
    engine.RunFrames(1);
    std::size_t walked = 0;
    // A lambda has no name to call itself by, so it is passed to itself as `self`. The walk counts
    // the trees directly and gives a number that does not depend on the one the engine keeps.
    auto walk = [&](auto&& self, const platform::SceneObject& o) -> void {
      ++walked;
      for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& scene : engine->Scenes())
      for (const auto& root : scene->Roots()) walk(walk, *root);
    EXPECT_EQ(walked, c.after);
    EXPECT_EQ(engine->LiveObjectCount(), walked);
  }
}

// A reader that caches what it read (the draw list) invalidates its cache when the content
// version changes: every change of what is there, in what order, active or enabled must change
// it, and a move alone must not.
TEST(EngineScenes, TheContentVersionChangesWithEveryChangeOfWhatIsThereAndNotWithAMove) {
  struct Case {
    const char* change;
    std::function<void(TestEngine&)> make;
    // Tells whether the content version must differ afterwards; a pose change leaves it false.
    bool moves;
  };
  const std::vector<Case> cases = {
      {"nothing", [](TestEngine&) {}, false},
      {"an object moves",
       [](TestEngine& e) {
         e.Object("A").GetTransform().SetPosition({1, 2, 3});
       },
       false},
      {"a child turns",
       [](TestEngine& e) {
         e.Object("A/B").GetTransform().SetLocalEulerAngles({0, 90, 0});
       },
       false},
      {"spawn a root", [](TestEngine& e) { e->Instantiate("Pair", nullptr, {}, {}); }, true},
      {"new empty object", [](TestEngine& e) { e->CreateObject("Empty"); }, true},
      {"a component added in code",
       [](TestEngine& e) { e.Object("C").AddComponent<testsupport::TestProbe>(); }, true},
      {"a component switched off",
       [](TestEngine& e) {
         e.Object("C").GetComponent<testsupport::TestProbe>()->SetEnabled(false);
       },
       true},
      {"an object hidden", [](TestEngine& e) { e.Object("A").SetActive(false); }, true},
      {"destroy a child", [](TestEngine& e) { e->Destroy(e.Object("A/B")); }, true},
      {"move a root under another",
       [](TestEngine& e) { e.Object("C").SetParent(&e.Object("A/B"), true); }, true},
      {"load a scene beside", [](TestEngine& e) { e->LoadSceneAdditive("Extra"); }, true},
      {"another scene made the active one",
       [](TestEngine& e) { e->SetActiveScene(e->FindScene("Boot")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    DataDir data;
    data.Scene("Boot", R"([{"name": "A", "children": [{"name": "B"}]},
                           {"name": "C", "components": [{"type": "TestProbe", "label": "C"}]}])")
        .Scene("Extra", R"([{"name": "X"}])")
        .Template("Pair", R"({"name": "Pair"})");
    TestEngine engine(data);
    engine.RunFrames(1);
    const std::uint64_t before = engine->ContentVersion();
    c.make(engine);
    // Destroying and loading take effect only within a frame, so one is run for every case. The
    // case "nothing" shows that a frame by itself leaves the version alone.
    engine.RunFrames(1);
    EXPECT_EQ(engine->ContentVersion() != before, c.moves);
  }
}

// A watched object is listed at the first change of its world pose, its own or one above it,
// once until it is watched again; what is not watched, or watched for a former watcher after a
// new watch began, is not listed before it moves.
TEST(EngineScenes, AWatchedObjectIsListedOnceAtTheFirstChangeOfItsWorldPose) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A", "children": [{"name": "B"}]}, {"name": "C"}])");
  TestEngine engine(data);
  const platform::Engine& e = engine.Get();
  platform::SceneObject& a = engine.Object("A");
  platform::SceneObject& b = engine.Object("A/B");
  const auto listed = [&] {
    std::vector<std::string> names;
    // The list holds checked references, not plain pointers, so each one is resolved before its
    // name is read.
    for (const auto& moved : e.MovedObjects()) names.push_back(moved.Checked()->Name());
    return names;
  };
  int watcher = 0;
  e.BeginPoseWatch(&watcher);
  EXPECT_TRUE(e.IsPoseWatcher(&watcher));
  // The pose is read, as a watcher reads what it watches.
  b.GetTransform().Position();
  b.WatchPose(7);
  engine.Object("C").GetTransform().SetPosition({0, 0, 1});
  EXPECT_EQ(listed(), std::vector<std::string>{}) << "C is not watched";
  a.GetTransform().SetPosition({1, 0, 0});
  a.GetTransform().SetPosition({2, 0, 0});
  EXPECT_EQ(listed(), std::vector<std::string>{"B"}) << "B moves with A, listed once";
  // The slot number given with the watch can still be read after the object is listed, so a
  // watcher can find its own entry for what moved.
  EXPECT_EQ(b.WatchSlot(), 7u);
  e.ClearMovedObjects();
  // Clearing the list does not renew the watch: B has to be watched again, as is done below,
  // before another move lists it.
  b.GetTransform().SetLocalPosition({0, 1, 0});
  EXPECT_EQ(listed(), std::vector<std::string>{}) << "B's watch ended with its first move";

  b.GetTransform().Position();
  b.WatchPose(3);
  int another = 0;
  e.BeginPoseWatch(&another);
  EXPECT_FALSE(e.IsPoseWatcher(&watcher));
  EXPECT_EQ(listed(), std::vector<std::string>{});
  b.GetTransform().SetLocalPosition({0, 2, 0});
  EXPECT_EQ(listed(), std::vector<std::string>{"B"}) << "a former watcher's watch still lists";
}

// Each reader's watches are its own: a move lists the object for every reader that watched it,
// and a reader's list is cleared apart from the other's.
TEST(EngineScenes, EachReaderIsToldOfTheMovesOfWhatItWatches) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "A"}, {"name": "B"}])");
  TestEngine engine(data);
  const platform::Engine& e = engine.Get();
  const auto listed = [&](platform::PoseReader reader) {
    std::vector<std::string> names;
    for (const auto& moved : e.MovedObjects(reader)) names.push_back(moved.Checked()->Name());
    return names;
  };
  using platform::PoseReader;
  int watcher = 0;
  e.BeginPoseWatch(&watcher);
  // The physics reader's list is emptied first, so that whatever start-up may have put there does
  // not count.
  e.ClearMovedObjects(PoseReader::Physics);
  platform::SceneObject& a = engine.Object("A");
  platform::SceneObject& b = engine.Object("B");
  a.GetTransform().Position();
  b.GetTransform().Position();
  // A watch given with a slot number and no reader belongs to the draw list, as the lists below
  // show.
  a.WatchPose(1);
  a.WatchPose(PoseReader::Physics);
  b.WatchPose(PoseReader::Physics);
  a.GetTransform().SetPosition({1, 0, 0});
  b.GetTransform().SetPosition({1, 0, 0});
  EXPECT_EQ(listed(PoseReader::DrawList), std::vector<std::string>{"A"});
  EXPECT_EQ(listed(PoseReader::Physics), (std::vector<std::string>{"A", "B"}));
  e.ClearMovedObjects(PoseReader::Physics);
  EXPECT_EQ(listed(PoseReader::DrawList), std::vector<std::string>{"A"});
  EXPECT_EQ(listed(PoseReader::Physics), std::vector<std::string>{});
}

// ---- pointer routing ----

DataDir PointerData() {
  // Later roots lie on top of earlier ones. Back fills the screen, Panel covers the half with y
  // from 0 to 0.5, which is the top one, and Corner the left half of that. Overlay would cover
  // everything, but it starts inactive.
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Back", "components": [{"type": "UIRect"},
          {"type": "TestPointerProbe", "label": "Back", "logFrames": false}]},
      {"name": "Panel", "components": [{"type": "UIRect", "anchorMax": [1, 0.5]},
          {"type": "TestPointerProbe", "label": "Panel", "logFrames": false}],
       "children": [{"name": "Caption", "components": [{"type": "UIRect"}, {"type": "Text"}]}]},
      {"name": "Corner", "components": [{"type": "UIRect", "anchorMax": [0.5, 0.5]},
          {"type": "TestPointerProbe", "label": "Corner", "logFrames": false, "enabled": false}]},
      {"name": "Overlay", "active": false, "components": [{"type": "UIRect"},
          {"type": "TestPointerProbe", "label": "Overlay", "logFrames": false}]}])");
  return data;
}

using Kind = platform::PointerEvent::Kind;

struct PointerCase {
  const char* name;
  // All the events of a case are queued before a single frame, so every expected line belongs to
  // frame 1 and keeps the order of the queue.
  std::vector<platform::PointerEvent> events;
  std::vector<std::string> calls;
};

TEST(EnginePointer, RoutesToTheTopmostActiveElementThatTakesPointerEvents) {
  const PointerCase cases[] = {
      // Caption lies on top of Panel but takes no pointer events.
      {"top half", {{Kind::Down, 0.5f, 0.25f, 0}}, {"1 Panel down 0"}},
      {"bottom half", {{Kind::Down, 0.5f, 0.75f, 0}}, {"1 Back down 0"}},
      // The disabled Corner is skipped, as is the inactive Overlay over everything.
      {"disabled corner", {{Kind::Down, 0.25f, 0.25f, 0}}, {"1 Panel down 0"}},
      {"up goes to the down's element",
       {{Kind::Down, 0.5f, 0.25f, 0}, {Kind::Up, 0.5f, 0.9f, 0}},
       {"1 Panel down 0", "1 Panel up 0"}},
      {"several pointers",
       {{Kind::Down, 0.5f, 0.25f, 0},
        {Kind::Down, 0.5f, 0.75f, 1},
        {Kind::Up, 0.5f, 0.25f, 1},
        {Kind::Up, 0.5f, 0.75f, 0}},
       {"1 Panel down 0", "1 Back down 1", "1 Back up 1", "1 Panel up 0"}},
      {"up without a down reaches nobody", {{Kind::Up, 0.5f, 0.25f, 3}}, {}},
  };
  for (const PointerCase& c : cases) {
    DataDir data = PointerData();
    TestEngine engine(data);
    for (const auto& e : c.events) engine->QueuePointer(e);
    engine.RunFrames(1);
    // Creating and enabling the probes is logged as well, so only the lines of pointer calls are
    // kept for the comparison.
    std::vector<std::string> calls;
    for (const auto& line : engine.Logs())
      if (line.find(" down ") != std::string::npos || line.find(" up ") != std::string::npos)
        calls.push_back(line);
    EXPECT_EQ(calls, c.calls) << c.name;
  }
}

TEST(EnginePointer, ActivatedOverlayTakesTheDownAndItsUpEvenAfterItIsHidden) {
  DataDir data = PointerData();
  TestEngine engine(data);
  engine.Object("Overlay").SetActive(true);
  engine->QueuePointer({Kind::Down, 0.5f, 0.25f, 0});
  engine.RunFrames(1);
  engine->QueuePointer({Kind::Up, 0.5f, 0.25f, 0});
  engine.RunFrames(1);
  // Overlay is hidden only after its up has reached it in frame 2, so the down of frame 3 falls
  // through to Panel.
  engine.Object("Overlay").SetActive(false);
  engine->QueuePointer({Kind::Down, 0.5f, 0.25f, 0});
  engine.RunFrames(1);
  EXPECT_TRUE(testsupport::HasInOrder(engine.Capture().Lines("log"),
                                      {"1 Overlay down 0", "2 Overlay up 0", "3 Panel down 0"}));
}

// An overlay scene loaded first but on a higher UI layer takes the touches over a later
// scene's full-screen element; without a layer the later scene lies on top.
TEST(EnginePointer, HigherUiLayerLiesOnTopOfScenesLoadedLater) {
  for (const bool layered : {true, false}) {
    DataDir data;
    // The layer is a key of the scene as a whole, so this file is written raw, as an object that
    // holds the layer next to its list of objects.
    data.Raw("scenes/Boot.json",
             std::string(R"({)") + (layered ? R"("uiLayer": 1, )" : "") +
                 R"("objects": [{"name": "Overlay", "components": [{"type": "UIRect",
                 "anchorMax": [1, 0.5]}, {"type": "TestPointerProbe", "label": "Overlay",
                 "logFrames": false}]}]})")
        .Scene("Level", R"([{"name": "Touch", "components": [{"type": "UIRect"},
            {"type": "TestPointerProbe", "label": "Touch", "logFrames": false}]}])");
    TestEngine engine(data);
    engine->LoadSceneAdditive("Level");
    // Level is loaded in the scene step of this frame, so the touches are queued for the next one,
    // when both scenes are there.
    engine.RunFrames(1);
    engine->QueuePointer({Kind::Down, 0.5f, 0.25f, 0});
    // This touch lies below Overlay's half of the screen and reaches Touch with or without the
    // layer, which shows that a higher layer takes only what its elements cover.
    engine->QueuePointer({Kind::Down, 0.5f, 0.75f, 1});
    engine.RunFrames(1);
    EXPECT_TRUE(testsupport::HasInOrder(
        engine.Capture().Lines("log"),
        {layered ? "2 Overlay down 0" : "2 Touch down 0", "2 Touch down 1"}))
        << (layered ? "layered" : "not layered");
  }
}

// Stands in for a physics world, counting those made.
int madeWorlds = 0;
std::unique_ptr<platform::FrameSystem> CountingWorld(const platform::Engine&,
                                                     platform::PhysicsConfiguration*) {
  ++madeWorlds;
  return std::make_unique<LoggingSystem>();
}

// The physics layer lies above the engine's: an engine makes its world with the maker the
// process's set-up handed it, and only when its settings ask for one. Without a maker, an engine
// that runs physics fails naming the set-up it missed.
TEST(EngineSystems, AnEngineMakesItsPhysicsWorldWithTheSetUpsMakerWhenItsSettingsAsk) {
  // The maker is set for the whole process, not for one engine. The destructor runs the real
  // set-up again on every way out of the test, so that later tests do not get the counting maker
  // or none at all.
  struct Restore {
    ~Restore() { app::SetUpProcess(); }
  } restore;
  DataDir data;
  data.Scene("Boot", R"([{"name": "A"}])");
  const auto catalog = platform::DataCatalog::Load(data.Path());
  platform::Engine::UsePhysics(&CountingWorld);
  {
    // Default settings ask for physics, so building the engine calls the maker once. The world it
    // returns becomes one of the engine's systems and can be found by its type.
    const platform::Engine engine(*catalog);
    EXPECT_EQ(madeWorlds, 1);
    EXPECT_NE(engine.FindSystem<LoggingSystem>(), nullptr);
  }
  {
    platform::EngineSettings settings;
    settings.physics = false;
    const platform::Engine engine(*catalog, settings);
    // The count stays at 1: with physics switched off the maker is not called, even though one is
    // set.
    EXPECT_EQ(madeWorlds, 1);
    EXPECT_EQ(engine.FindSystem<LoggingSystem>(), nullptr);
  }
  platform::Engine::UsePhysics(nullptr);
  try {
    // The engine fails while it is being built, so the ADD_FAILURE below is reached only if no
    // exception came.
    const platform::Engine engine(*catalog);
    ADD_FAILURE() << "an engine ran physics with no maker of its world";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("Engine::UsePhysics"), std::string::npos) << e.what();
  }
}

}  // namespace
