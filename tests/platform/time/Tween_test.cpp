/*
 * Drives tweens through the engine's TweenManager and checks what they write, in which frame, and
 * when their callbacks run. A tween is made between frames, then frames of a fixed dt advance it,
 * and the captured log lines carry the frame number. Handles are used to pause, resume and kill
 * tweens and to ask whether they still live. Further tests cover targets destroyed midway,
 * callbacks that throw, and cancelling everything from inside a callback.
 */
#include "platform/time/Tween.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Easing.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestSupport.h"

using platform::Ease;
using platform::Log;
using platform::Trace;
using platform::TweenHandle;
using testsupport::DataDir;
using testsupport::Lines;
using testsupport::TestEngine;

namespace {

// Box lies at local x 1 under a parent at 10, so its world x is 11. The two differ so that a
// mix-up of MoveX and MoveLocalX would show.
DataDir TweenData() {
  DataDir data;
  data.Scene("Boot", R"([
      {"name": "Parent", "position": [10, 0, 0], "children": [{"name": "Box", "position": [1, 0, 0]}]},
      {"name": "Panel", "components": [{"type": "CanvasGroup"}]}])");
  return data;
}

// Tweens are made between frames, after frame 1, so they first advance in frame 2. Frames run
// at dt 0.25 unless a case says otherwise.
struct TweenTest : ::testing::Test {
  // Frame 1 is run here, which is why the first expected log lines start with 2.
  TweenTest() : data(TweenData()), engine(data) { engine.RunFrames(1, kDt); }
  void Run(int frames) { engine.RunFrames(frames, kDt); }
  platform::TweenManager& Tweens() { return engine->Tweens(); }
  // A plain value tween that logs each value it writes, then "update" and "complete".
  TweenHandle Logged(float duration, Ease ease = Ease::Linear) {
    return Tweens()
        .Value(0, 1, duration, [](float v) { Log::Info("value " + Trace::Format(v)); })
        .SetEase(ease)
        .OnUpdate([] { Log::Info("update"); })
        .OnComplete([] { Log::Info("complete"); });
  }
  // The space before "value" matches because the frame number comes first in a captured line;
  // update and complete lines are left out.
  Lines Values() const {
    Lines out;
    for (const auto& line : engine.Logs())
      if (line.find(" value ") != std::string::npos) out.push_back(line);
    return out;
  }

  static constexpr float kDt = 0.25f;
  DataDir data;
  TestEngine engine;
};

TEST_F(TweenTest, WritesTheValueThenUpdatesThenCompletesInTheFrameItsTimeReachesTheDuration) {
  Logged(0.5f);
  // One frame more than the tween needs, to show that it writes nothing after completing.
  Run(3);
  EXPECT_EQ(engine.Logs(),
            (Lines{"2 value 0.5", "2 update", "3 value 1", "3 update", "3 complete"}));
}

struct TimingCase {
  float duration;
  long completesInFrame;
};

TEST_F(TweenTest, FirstAdvancesTheFrameAfterItIsMadeAndCompletesWhenElapsedReachesDuration) {
  // Elapsed time goes 0.25, 0.5, 0.75 in frames 2, 3 and 4, so a duration of 0.6 completes in
  // frame 4. A duration of 0 still waits for frame 2.
  const TimingCase cases[] = {{0, 2}, {0.25f, 2}, {0.5f, 3}, {0.6f, 4}, {1, 5}};
  for (const TimingCase& c : cases) {
    DataDir fresh = TweenData();
    TestEngine local(fresh);
    local.RunFrames(1, kDt);
    local->Tweens().Value(0, 1, c.duration, [](float) {}).OnComplete([] { Log::Info("tween"); });
    local->Tweens().DelayedCall(c.duration, [] { Log::Info("delayed"); });
    local.RunFrames(6, kDt);
    const std::string at = std::to_string(c.completesInFrame);
    // Both finish in the same frame, and the order of the lines is the order in which they were
    // made.
    EXPECT_EQ(local.Logs(), (Lines{at + " tween", at + " delayed"})) << "duration " << c.duration;
  }
}

struct EaseCase {
  Ease ease;
  const char* name;
};

TEST_F(TweenTest, EasedValuesFollowTheEaseAtEachFrame) {
  const EaseCase cases[] = {
      {Ease::Linear, "linear"}, {Ease::InOutSine, "in-out sine"}, {Ease::InOutBack, "in-out back"}};
  for (const EaseCase& c : cases) {
    DataDir fresh = TweenData();
    TestEngine local(fresh);
    local.RunFrames(1, kDt);
    Lines written;
    local->Tweens()
        .Value(2, 6, 1, [&written](float v) { written.push_back(Trace::Format(v)); })
        .SetEase(c.ease);
    // Four frames of 0.25 use up the duration of 1. Linear, for example, writes 3, 4, 5 and 6.
    local.RunFrames(4, kDt);
    Lines expected;
    for (float x : {0.25f, 0.5f, 0.75f, 1.0f})
      expected.push_back(Trace::Format(2 + 4 * platform::Evaluate(c.ease, x)));
    EXPECT_EQ(written, expected) << c.name;
  }
}

TEST_F(TweenTest, PingPongPlaysItsLegsBackAndForthThenCompletes) {
  // Three legs of two frames each fill frames 2 to 7. An odd number of legs ends on the end value,
  // and completion comes once, after the last leg.
  Logged(0.5f).SetPingPong(3);
  Run(7);
  EXPECT_EQ(Values(), (Lines{"2 value 0.5", "3 value 1", "4 value 0.5", "5 value 0", "6 value 0.5",
                             "7 value 1"}));
  EXPECT_TRUE(testsupport::HasInOrder(engine.Logs(), {"7 value 1", "7 update", "7 complete"}));
}

TEST_F(TweenTest, EndlessPingPongNeverCompletes) {
  TweenHandle h = Logged(0.25f).SetPingPong(-1);
  Run(6);
  EXPECT_EQ(Values(),
            (Lines{"2 value 1", "3 value 0", "4 value 1", "5 value 0", "6 value 1", "7 value 0"}));
  EXPECT_TRUE(h.IsRunning());
  for (const auto& line : engine.Logs()) EXPECT_EQ(line.find("complete"), std::string::npos);
}

TEST_F(TweenTest, PausedTweenHoldsItsTimeUntilResumed) {
  TweenHandle h = Logged(0.5f);
  EXPECT_TRUE(h.IsRunning());
  Run(1);
  // Frames 3 and 4 add no time. The tween still stands at 0.25 of 0.5 when resumed, so frame 5
  // finishes it.
  h.Pause();
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(h.IsAlive());
  Run(2);
  h.Resume();
  EXPECT_TRUE(h.IsRunning());
  Run(2);
  EXPECT_EQ(Values(), (Lines{"2 value 0.5", "5 value 1"}));
  // A finished tween is neither running nor alive, whereas the paused one above was not running
  // but alive.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_FALSE(h.IsAlive());
}

TEST_F(TweenTest, KillAllCancelsEveryTweenWithoutCompletingIt) {
  Logged(0.5f);
  TweenHandle delayed = Tweens().DelayedCall(0.25f, [] { Log::Info("delayed"); });
  Tweens().KillAll();
  // The handle reports the cancellation at once, before another frame has run.
  EXPECT_FALSE(delayed.IsRunning());
  Run(3);
  EXPECT_EQ(engine.Logs(), (Lines{}));
  EXPECT_EQ(Tweens().Count(), 0u);
}

TEST_F(TweenTest, KillAllFromACallbackStopsTheRestOfTheStepAndTheCompletion) {
  platform::TweenManager& tweens = Tweens();
  // The value is written before the update callback, so one line appears. KillAll then runs in the
  // middle of the manager's step: this tween must not complete although its time is up, and the
  // one made after it must not advance.
  tweens.Value(0, 1, 0.25f, [](float) { Log::Info("first writes"); })
      .OnUpdate([&tweens] { tweens.KillAll(); })
      .OnComplete([] { Log::Info("first completes"); });
  Logged(1);
  Run(2);
  EXPECT_EQ(engine.Logs(), (Lines{"2 first writes"}));
  EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, TweenOfAGoneTargetIsDroppedWithoutAFault) {
  platform::Transform& box = engine.Object("Parent/Box").GetTransform();
  TweenHandle move = Tweens().MoveLocalX(box, 5, 1);
  move.OnComplete([] { Log::Info("moved"); });
  auto& panel = *engine.Object("Panel").GetComponent<platform::CanvasGroup>();
  TweenHandle fade = Tweens().Fade(panel, 0, 1);
  // A value tween has no target of its own, so the panel is passed as its owner, and the tween
  // ends with it.
  TweenHandle value = Tweens().Value(
      0, 1, 1, [](float) { Log::Info("owned value"); }, &panel);
  Run(1);
  engine->Destroy(engine.Object("Parent"));
  engine->Destroy(engine.Object("Panel"));
  // Undisturbed, the tweens would end in frame 5, which this run passes, so a "moved" line would
  // show if the move were not dropped.
  Run(5);
  EXPECT_FALSE(move.IsAlive());
  EXPECT_FALSE(fade.IsAlive());
  EXPECT_FALSE(value.IsAlive());
  // The write in frame 3 is expected: destroying the panel between frames takes effect only after
  // the tweens of the next frame have advanced.
  EXPECT_EQ(engine.Logs(), (Lines{"2 owned value", "3 owned value"}));
  EXPECT_EQ(engine.Errors(), (Lines{}));
}

TEST_F(TweenTest, TransformAndOpacityTweensEndOnTheirTargets) {
  platform::Transform& box = engine.Object("Parent/Box").GetTransform();
  auto& panel = *engine.Object("Panel").GetComponent<platform::CanvasGroup>();
  Tweens().MoveX(box, 20, 0.5f);
  Run(1);
  EXPECT_EQ(box.Position().x, 15.5f);  // halfway from 11 to 20 in world x
  Run(1);
  // Compared exactly, so the last step has to land on the target itself and not on a rounded value
  // near it. Under the parent at 10, world 20 is local 10.
  EXPECT_EQ(box.Position().x, 20.0f);
  EXPECT_EQ(box.LocalPosition().x, 10.0f);
  Tweens().MoveLocalX(box, 0, 0.5f);
  Tweens().Scale(box, {2, 2, 2}, 0.5f);
  Tweens().Fade(panel, 0.5f, 0.5f);
  Run(2);
  EXPECT_EQ(box.LocalPosition().x, 0.0f);
  EXPECT_EQ(box.LocalScale(), (platform::Vector3{2, 2, 2}));
  EXPECT_EQ(panel.Alpha(), 0.5f);
}

TEST_F(TweenTest, OperationsOnAFinishedTweenDoNothing) {
  TweenHandle h = Tweens().DelayedCall(0, [] {});
  Run(1);
  h.Pause();
  h.Resume();
  h.Kill();
  // The setters still return a handle that can be chained, even though the tween behind it is
  // gone.
  h.SetEase(Ease::InOutBack).SetPingPong(2);
  EXPECT_FALSE(h.IsAlive());
  EXPECT_FALSE(TweenHandle().IsRunning());
}

TEST_F(TweenTest, FailingCallbackIsOneErrorLineAndTheOtherTweensGoOn) {
  Tweens().DelayedCall(0, [] { throw std::out_of_range("the list has no entry 3"); });
  // An int is no std::exception and carries no message, so the error line falls back to a general
  // text.
  Tweens().DelayedCall(0, [] { throw 42; });
  Logged(0.25f);
  Run(1);
  EXPECT_EQ(engine.Errors(), (Lines{"2 ArgumentOutOfRangeError: the list has no entry 3",
                                    "2 Error: an unknown failure"}));
  // This tween was made after the two that throw and still runs all its steps in the same frame.
  EXPECT_EQ(engine.Logs(), (Lines{"2 value 1", "2 update", "2 complete"}));
}

}  // namespace
