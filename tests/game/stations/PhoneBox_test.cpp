/*
 * Checks that showing a phone box's cover also sets the animator parameter that drives its drop.
 * The first tests use the small scene from Box, with a clip whose end height is known; the last
 * one loads the shipped data and covers three boxes in each of two levels. The toggle takes effect
 * inside the call, while the movement comes from the frames run afterwards, so the animation tests
 * step the engine before they read a state.
 */
#include "game/stations/PhoneBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/DataCatalog.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

namespace {

using testsupport::DataDir;
using testsupport::TestEngine;

constexpr float kDt = 1.0f / 60.0f;

// A box whose animator drops while "Drop" holds and is idle otherwise.
DataDir Box() {
  DataDir data;
  // The clip's path "Cover" is relative to the box that holds the animator, while _phoneCover
  // takes the full path "Box/Cover".
  data.Assets("box", R"({"Fall": {"type": "AnimationClip", "length": 0.5, "curves": [
      {"path": "Cover", "property": "localPosition.y", "keys": [[0, 2], [0.5, 0.5]]}]}})");
  data.Scene("Boot", R"([{"name": "Box", "components": [
      {"type": "PhoneBox", "_phoneCover": "Box/Cover"},
      {"type": "Animator", "parameters": {"Drop": false}, "states": [
        {"name": "Idle", "transitions": [{"to": "Drop", "when": {"Drop": true}}]},
        {"name": "Drop", "clip": "Fall", "transitions": [{"to": "Idle", "when": {"Drop": false}}]}]}],
    "children": [{"name": "Cover", "active": false}]}])");
  return data;
}

TEST(PhoneBoxTest, ToggleShowsOrHidesTheCoverAndSetsDropToMatch) {
  TestEngine engine(Box());
  PhoneBox& box = *engine.Object("Box").GetComponent<PhoneBox>();
  auto& animator = *engine.Object("Box").GetComponent<platform::Animator>();
  // The cover starts hidden, so the values show it, hide it and show it again, and each step is a
  // real change.
  for (const bool toggle : {true, false, true}) {
    box.ToggleCoverGraphics(toggle);
    EXPECT_EQ(engine.Object("Box/Cover").IsActiveSelf(), toggle);
    EXPECT_EQ(animator.GetBool(box.HASH_DROP), toggle);
  }
}

TEST(PhoneBoxTest, ACoverPutPlaysTheDropAndTheResetEndsIt) {
  TestEngine engine(Box());
  PhoneBox& box = *engine.Object("Box").GetComponent<PhoneBox>();
  auto& animator = *engine.Object("Box").GetComponent<platform::Animator>();
  box.ToggleCoverGraphics(true);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(animator.CurrentState(), "Drop");
  // 30 frames of 1/60 s make up the clip's 0.5 s, on top of the frame that entered Drop, so the
  // height is that of the last key.
  engine.RunFrames(30, kDt);
  EXPECT_FLOAT_EQ(engine.Object("Box/Cover").GetTransform().LocalPosition().y, 0.5f)
      << "the drop ends on the box";
  box.ToggleCoverGraphics(false);
  engine.RunFrames(1, kDt);
  EXPECT_EQ(animator.CurrentState(), "Idle");
}

// The shipped phone levels: a covered box drops its cover from the arm's height onto itself.
TEST(PhoneBoxShipped, EachBoxOfThePhoneLevelsPlaysItsDrop) {
  testsupport::TraceCapture capture(false);
  const auto catalog = platform::DataCatalog::Load(std::string(TF_SOURCE_DIR) + "/data");
  for (const char* level : {"Phone1", "Phone2"}) {
    for (const char* path : {"Line/Box0", "Line/Box1", "Line/Box2"}) {
      SCOPED_TRACE(std::string(level) + " " + path);
      // Each box gets an engine of its own on the one loaded catalog, so a toggle on one box
      // cannot affect the next. The catalog is declared outside the loops and outlives them all.
      platform::Engine engine(*catalog);
      engine.Start(level);
      engine.RunFrame(kDt);
      platform::SceneObject& object = *engine.FindScene(level)->FindPath(path);
      const platform::SceneObject& cover = *object.FindPath("Cover");
      object.GetComponent<PhoneBox>()->ToggleCoverGraphics(true);
      // Read before another frame runs, so this is the height at which the cover appears. The two
      // frames below enter Drop and let it move.
      const float shown = cover.GetTransform().LocalPosition().y;
      engine.RunFrame(kDt);
      EXPECT_EQ(object.GetComponent<platform::Animator>()->CurrentState(), "Drop");
      engine.RunFrame(kDt);
      const float falling = cover.GetTransform().LocalPosition().y;
      // 24 frames are 0.4 s, well past the 18 that 0.3 s takes, so the cover is at rest when it is
      // read.
      for (int i = 0; i < 24; ++i) engine.RunFrame(kDt);  // the drop lasts 0.3 s
      const float landed = cover.GetTransform().LocalPosition().y;
      EXPECT_GT(shown, falling) << "it starts above the box, at the arm";
      EXPECT_GT(falling, landed);
      EXPECT_FLOAT_EQ(landed, 0.64f) << "it comes to rest on the box";
    }
  }
}

}  // namespace
