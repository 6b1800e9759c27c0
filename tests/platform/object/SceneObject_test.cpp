/*
 * Pins the order in which components are created, enabled, disabled and updated, along with
 * component queries and moves between parents and scenes. The scenes are built from probes that
 * log each lifecycle call, so most tests load a scene, change what is active and compare the log
 * line by line. Some probes hide or show an object, or throw, from inside a call, which tests how
 * the walk over the scene copes with changes made halfway. Each log line starts with the frame
 * number, and 0 means during loading or before the first frame.
 */
#include "platform/object/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Scene.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::Lines;
using testsupport::TestEngine;
using testsupport::TestProbe;

namespace {

// A probe entry with logFrames off, so only lifecycle calls are logged.
std::string Probe(const std::string& label, const std::string& extra = "") {
  // The extra text is raw JSON members without a leading comma, such as "enabled": false, and goes
  // after the label.
  return R"({"type": "TestProbe", "logFrames": false, "label": ")" + label + "\"" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// Returns the log without its first entries, so a test can look at just what a later step added.
// Skipping more than there is gives an empty list instead of running past the end.
std::vector<std::string> LogsAfter(const TestEngine& engine, std::size_t skip) {
  auto logs = engine.Logs();
  return {logs.begin() + static_cast<long>(std::min(skip, logs.size())), logs.end()};
}

TEST(SceneObjectLifecycle, LoadCreatesThenEnablesEachComponentInFileOrderParentsFirst) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"A\", \"components\": [" + Probe("A1") + ", " +
                         Probe("A2", "\"enabled\": false") + ", " + Probe("A3") +
                         "], \"children\": [{\"name\": \"B\", \"components\": [" + Probe("B1") +
                         "]}, {\"name\": \"C\", \"components\": [" + Probe("C1") +
                         "]}]}, {\"name\": \"D\", \"components\": [" + Probe("D1") + "]}]");
  TestEngine engine(data);
  // A2 is disabled, so it is created but not enabled. Each component finishes both calls before
  // the next one starts: A1 is enabled before A2 is created.
  EXPECT_EQ(engine.Logs(), (Lines{"0 A1 create", "0 A1 enable", "0 A2 create", "0 A3 create",
                                  "0 A3 enable", "0 B1 create", "0 B1 enable", "0 C1 create",
                                  "0 C1 enable", "0 D1 create", "0 D1 enable"}));
}

TEST(SceneObjectLifecycle, SetActiveRunsTheCallsOfWhatItActivatesBeforeItReturns) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"Hidden\", \"active\": false, \"components\": [" +
                         Probe("Hidden") +
                         "], \"children\": [{\"name\": \"Kid\", \"components\": [" + Probe("Kid") +
                         "]}]}]");
  TestEngine engine(data);
  engine.RunFrames(1);
  // Nothing under an inactive object is created, even once a frame has run.
  EXPECT_EQ(engine.Logs(), (Lines{}));
  platform::SceneObject& hidden = engine.Object("Hidden");
  hidden.SetActive(true);
  EXPECT_TRUE(engine.Object("Hidden/Kid").IsActiveInHierarchy());
  // The frame count is still 1 and no further frame has run, so these calls were made inside
  // SetActive itself, after the line that traces the change.
  EXPECT_EQ(engine.Capture().Lines(),
            (Lines{"0 scene load Boot", "1 active Hidden true", "1 log Hidden create",
                   "1 log Hidden enable", "1 log Kid create", "1 log Kid enable"}));
  // Deactivating disables parent first; reactivating enables again without a second creation.
  hidden.SetActive(false);
  hidden.SetActive(true);
  // The first four log lines are the create and enable calls of both probes, checked above.
  EXPECT_EQ(LogsAfter(engine, 4),
            (Lines{"1 Hidden disable", "1 Kid disable", "1 Hidden enable", "1 Kid enable"}));
}

TEST(SceneObjectLifecycle, CreationCallThatHidesALaterObjectStopsItsCreation) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"A\", \"components\": [" +
                         Probe("A", "\"hideOnCreate\": \"B\"") + "]}, {\"name\": \"B\", " +
                         "\"components\": [" + Probe("B") + "]}]");
  TestEngine engine(data);
  // A hides B before the walk gets there, so B is skipped without a call. A itself is not affected
  // and is still enabled.
  EXPECT_EQ(engine.Logs(), (Lines{"0 A create", "0 A enable"}));
  // Creation was only put off: the first activation makes both calls.
  engine.Object("B").SetActive(true);
  EXPECT_EQ(LogsAfter(engine, 2), (Lines{"0 B create", "0 B enable"}));
}

TEST(SceneObjectLifecycle, CreationCallThatHidesItsOwnParentStopsTheRestOfThatBranch) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"P\", \"components\": [" + Probe("P") +
                         "], \"children\": [{\"name\": \"View\", \"components\": [" +
                         Probe("View", "\"hideOnCreate\": \"P\"") + ", " + Probe("View2") +
                         "]}, {\"name\": \"Sibling\", \"components\": [" + Probe("Sibling") +
                         "]}]}]");
  TestEngine engine(data);
  // View was never enabled, so it gets no when-disabled call either.
  EXPECT_EQ(engine.Logs(), (Lines{"0 P create", "0 P enable", "0 View create", "0 P disable"}));
  engine.Object("P").SetActive(true);
  // P and View were already created, so they are only enabled. View2 and Sibling were cut off
  // before their turn and get their creation call now.
  EXPECT_EQ(LogsAfter(engine, 4),
            (Lines{"0 P enable", "0 View enable", "0 View2 create", "0 View2 enable",
                   "0 Sibling create", "0 Sibling enable"}));
}

TEST(SceneObjectLifecycle, ObjectShownByAnEarlierCreationCallIsEnabledOnce) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"Menu\", \"components\": [" +
                         Probe("Menu", "\"showOnCreate\": \"Panel\"") +
                         "]}, {\"name\": \"Panel\", \"active\": false, \"components\": [" +
                         Probe("Panel") + "]}]");
  TestEngine engine(data);
  // Panel's calls run nested inside Menu's creation call, ahead of Menu's own enable. When the
  // walk later reaches Panel, it must not create or enable it again.
  EXPECT_EQ(engine.Logs(),
            (Lines{"0 Menu create", "0 Panel create", "0 Panel enable", "0 Menu enable"}));
}

TEST(SceneObjectLifecycle, WhenEnabledCallThatHidesItsObjectStopsTheCreationOfTheRest) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"A\", \"components\": [" +
                         Probe("A1", "\"hideOnEnable\": \"A\"") + ", " + Probe("A2") + "]}]");
  TestEngine engine(data);
  // A1 had been enabled, so it gets its disable call, unlike a component hidden during creation.
  // A2 is never reached.
  EXPECT_EQ(engine.Logs(), (Lines{"0 A1 create", "0 A1 enable", "0 A1 disable"}));
}

TEST(SceneObjectLifecycle, FailingCallbackIsOneErrorLineAndTheFrameGoesOn) {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "A", "components": [{"type": "TestProbe", "label": "A", "throwIn": "create",
                                    "logFrames": false}]},
      {"name": "B", "components": [{"type": "TestProbe", "label": "B", "throwIn": "frame"}]},
      {"name": "C", "components": [{"type": "TestProbe", "label": "C", "throwIn": "first"}]}])");
  TestEngine engine(data);
  engine.RunFrames(2);
  // In frame 1, C's error comes before B's although B stands first in the file, because
  // first-frame calls run ahead of the frame updates. C fails once, while B fails again in frame
  // 2: a throwing component is not switched off.
  EXPECT_EQ(engine.Errors(),
            (Lines{"0 Error: A broke in its creation call", "1 Error: C broke in its first frame",
                   "1 ArgumentOutOfRangeError: B broke in its frame update",
                   "2 ArgumentOutOfRangeError: B broke in its frame update"}));
  // Every other call of the frames still ran.
  EXPECT_TRUE(testsupport::HasInOrder(engine.Logs(), {"0 B create", "0 C create", "1 B frame",
                                                      "1 C frame", "2 B frame", "2 C frame"}));
}

TEST(SceneObjectQueries, FindComponentsOnTheObjectAndBelowInHierarchyOrder) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"Root\", \"components\": [" + Probe("R") +
                         "], \"children\": [{\"name\": \"Off\", \"active\": false, " +
                         "\"components\": [" + Probe("Off") + "], \"children\": [{\"name\": " +
                         "\"Deep\", \"components\": [" + Probe("Deep") +
                         "]}]}, {\"name\": " + "\"On\", \"components\": [" + Probe("On") + "]}]}]");
  TestEngine engine(data);
  auto labels = [](const std::vector<TestProbe*>& probes) {
    std::vector<std::string> out;
    for (const TestProbe* p : probes) out.push_back(p->Label());
    return out;
  };
  platform::SceneObject& root = engine.Object("Root");
  // Parents come before their children, and siblings stay in file order. Passing true includes
  // inactive objects.
  EXPECT_EQ(labels(root.GetComponentsInChildren<TestProbe>(true)),
            (Lines{"R", "Off", "Deep", "On"}));
  // Deep is active itself but sits under an inactive parent, so it is left out along with Off.
  EXPECT_EQ(labels(root.GetComponentsInChildren<TestProbe>(false)), (Lines{"R", "On"}));
  EXPECT_EQ(root.GetComponent<TestProbe>()->Label(), "R");
  EXPECT_EQ(engine.Object("Root/Off/Deep").Path(), "Root/Off/Deep");
  // The path is relative to the object asked, so it does not start with "Root".
  EXPECT_EQ(root.FindPath("Off/Deep"), &engine.Object("Root/Off/Deep"));
  EXPECT_EQ(root.FindPath("Off/Nope"), nullptr);
}

TEST(SceneObjectHierarchy, SetParentKeepsTheWorldPoseAndFollowsTheNewParentsActivity) {
  DataDir data;
  data.Scene("Boot", "[{\"name\": \"Shelf\", \"active\": false, \"position\": [0, 3, 0]}, " +
                         std::string("{\"name\": \"Toy\", \"position\": [1, 1, 1], ") +
                         "\"components\": [" + Probe("Toy") + "]}]");
  TestEngine engine(data);
  platform::SceneObject& toy = engine.Object("Toy");
  toy.SetParent(&engine.Object("Shelf"));
  EXPECT_EQ(toy.Path(), "Shelf/Toy");
  EXPECT_EQ(toy.GetTransform().Position(), (platform::Vector3{1, 1, 1}));
  // Shelf stands at height 3, so keeping world height 1 needs a local height of 1 - 3 = -2.
  EXPECT_EQ(toy.GetTransform().LocalPosition(), (platform::Vector3{1, -2, 1}));
  EXPECT_FALSE(toy.IsActiveInHierarchy());
  toy.SetParent(nullptr);
  EXPECT_TRUE(toy.IsActiveInHierarchy());
  // Moving under an inactive parent disables the probe and moving out enables it, with no second
  // creation.
  EXPECT_EQ(engine.Logs(),
            (Lines{"0 Toy create", "0 Toy enable", "0 Toy disable", "0 Toy enable"}));
}

TEST(SceneObjectHierarchy, ObjectMovedToAnotherScenesParentBelongsWithItsChildrenToThatScene) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "Shelf"}])")
      .Scene("Level", R"([{"name": "Toy", "children": [{"name": "Wheel", "children": [
          {"name": "Hub", "components": [{"type": "TestProbe", "label": "Hub",
                                          "logFrames": false}]}]}]}])");
  TestEngine engine(data);
  engine->LoadSceneAdditive("Level");
  engine.RunFrames(1);
  platform::SceneObject& toy = engine.Object("Toy");
  toy.SetParent(&engine.Object("Shelf"));
  // Toy came from this scene but has been moved out, so unloading must leave it and everything
  // below it alone.
  engine->UnloadScene("Level");
  engine.RunFrames(2);
  platform::SceneObject& hub = engine.Object("Shelf/Toy/Wheel/Hub");
  // Checked on the deepest object, two levels below the one that was moved, to show that the
  // change of scene reaches all the way down.
  EXPECT_EQ(&hub.GetScene(), engine->FindScene("Boot"));
  EXPECT_EQ(&hub.GetComponent<TestProbe>()->GetEngine(), &engine.Get());
  // Hub was created in frame 1 and gets its first-frame call in frame 2, after the move and the
  // unload. There is no disable or second create, so the move did not restart it.
  EXPECT_EQ(engine.Logs(), (Lines{"1 Hub create", "1 Hub enable", "2 Hub first"}));
}

}  // namespace
