/*
 * Runs coroutines on a component, frame by frame, and compares the captured log with the expected
 * lines, each of which starts with the number of its frame. RoutineHost supplies the coroutine
 * bodies, and a test starts them, runs some frames and reads back the order of events. The tests
 * cover when each kind of wait resumes, in what order waiters go on, how nested routines hand back
 * control, and how stopping, deactivation, destruction and exceptions end a routine.
 */
#include "platform/object/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/object/SceneObject.h"
#include "support/TestSupport.h"

using platform::Log;
using platform::NextFrame;
using platform::Routine;
using platform::WaitSeconds;
using platform::WaitUntil;
using testsupport::DataDir;
using testsupport::Lines;
using testsupport::TestEngine;

namespace {

// Owns the routines under test; each logs "<tag> <step>", and the capture adds the frame.
class RoutineHost : public platform::Component {
 public:
  // Tags are taken by value throughout, so that the coroutine keeps its own copy. A reference to
  // the caller's temporary string would dangle after the first wait.
  static Routine Ticks(std::string tag, int count) {
    Log::Info(tag + " start");
    for (int i = 1; i <= count; ++i) {
      co_await NextFrame{};
      Log::Info(tag + " " + std::to_string(i));
    }
  }
  static Routine Sleep(std::string tag, float seconds) {
    co_await WaitSeconds{seconds};
    Log::Info(tag + " woke");
  }
  // Not static, unlike most of the others: the condition reads the host's flag and counts its own
  // calls, which lets a test see how often the wait is tested.
  Routine Until(std::string tag) {
    auto ready = [this] {
      ++checks;
      return flag;
    };
    co_await WaitUntil{ready};
    Log::Info(tag + " go");
  }
  // With frames at 0 the body never waits and runs from start to end in one go.
  static Routine Child(std::string tag, int frames) {
    Log::Info(tag + " child start");
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    Log::Info(tag + " child end");
  }
  static Routine Parent(std::string tag, int childFrames) {
    Log::Info(tag + " before");
    co_await Child(tag, childFrames);
    Log::Info(tag + " after");
    co_await NextFrame{};
    Log::Info(tag + " next");
  }
  static Routine Throws(std::string tag) {
    co_await NextFrame{};
    Log::Info(tag + " throwing");
    throw std::invalid_argument(tag + " had a bad step");
  }
  static Routine ParentOfThrower(std::string tag) {
    co_await Throws(tag);
    Log::Info(tag + " after child");  // never reached
  }
  // The handle is never set, so using it after the wait throws from inside a resumed step.
  Routine ReadsUnsetHandle() {
    co_await NextFrame{};
    (void)unset->Name();
  }
  // The load is requested in the routine's first step, which runs inside StartRoutine; the wait
  // then follows the returned operation.
  Routine WaitsForLoad(std::string scene) {
    platform::SceneOperationPtr op = GetEngine().LoadSceneAdditive(scene);
    co_await platform::WaitFor(op);
    Log::Info("loaded " + scene);
  }

  bool flag = false;
  int checks = 0;
  platform::Handle<platform::SceneObject> unset;
};

// An engine whose "Host" object carries a RoutineHost; routines started between frames count
// the last frame run as the one they began in.
struct RoutineTest : ::testing::Test {
  RoutineTest()
      : data(MakeData()), engine(data), host(engine.Object("Host").AddComponent<RoutineHost>()) {}
  // Static, so that the table test below can make the same data without the fixture. With
  // "logFrames" off, the probe in "Extra" adds no line for every frame to the log.
  static DataDir MakeData() {
    DataDir d;
    d.Scene("Boot", R"([{"name": "Host"}, {"name": "Other"}])")
        .Scene("Extra", R"([{"name": "Extra", "components": [
            {"type": "TestProbe", "label": "Extra", "logFrames": false}]}])");
    return d;
  }
  // Members are initialized in the order declared here: the engine is built from the data, and the
  // host is then found in the engine. Reordering them would break the constructor.
  DataDir data;
  TestEngine engine;
  RoutineHost& host;
};

TEST_F(RoutineTest, StartingRunsAtOnceUpToTheFirstWaitAndNextFrameResumesEachFrame) {
  engine.RunFrames(1);
  host.StartRoutine(RoutineHost::Ticks("t", 3));
  EXPECT_EQ(engine.Logs(), (Lines{"1 t start"}));
  engine.RunFrames(4);
  EXPECT_EQ(engine.Logs(), (Lines{"1 t start", "2 t 1", "3 t 2", "4 t 3"}));
}

struct SecondsCase {
  float dt, seconds, timeScale;
  long wokeInFrame;  // 0: not within 8 frames
};

TEST(RoutineWaitSeconds, ResumesInTheFirstLaterFrameWhoseSummedScaledTimeReachesTheWait) {
  // The frame a wait begins in does not count towards it. At 0.25 a frame from frame 1, a wait of
  // 0.5 is reached in frame 3, and 0.6 only in frame 4 with 0.75. A time scale of 0.5 makes each
  // frame worth 0.125, so 0.5 takes four frames and ends in frame 5. These steps are exact in
  // binary, so rounding cannot shift a result.
  const SecondsCase cases[] = {
      {0.25f, 0.5f, 1, 3},    {0.25f, 0.6f, 1, 4},
      {0.25f, 0.25f, 1, 2},   {0.25f, 0, 1, 2},     // at least one frame
      {0.25f, 0.5f, 0.5f, 5}, {0.25f, 0.5f, 0, 0},  // a time scale of 0 freezes it
  };
  for (const SecondsCase& c : cases) {
    DataDir data = RoutineTest::MakeData();
    TestEngine engine(data);
    auto& host = engine.Object("Host").AddComponent<RoutineHost>();
    engine->SetTimeScale(c.timeScale);
    // One frame before the start and seven after it make the 8 frames the table speaks of.
    engine.RunFrames(1, c.dt);
    host.StartRoutine(RoutineHost::Sleep("s", c.seconds));
    engine.RunFrames(7, c.dt);
    const Lines expected =
        c.wokeInFrame ? Lines{std::to_string(c.wokeInFrame) + " s woke"} : Lines{};
    EXPECT_EQ(engine.Logs(), expected)
        << "dt " << c.dt << ", wait " << c.seconds << ", scale " << c.timeScale;
  }
}

TEST_F(RoutineTest, WaitUntilThatHoldsGoesOnWithoutWaiting) {
  host.flag = true;
  host.StartRoutine(host.Until("u"));
  EXPECT_EQ(engine.Logs(), (Lines{"0 u go"}));
  EXPECT_EQ(host.checks, 1);
}

// The condition routine waits once, from frame 1 on, while the ticking one joins the queue again
// in every frame. That is why "u go" comes before "t 3" in frame 4.
TEST_F(RoutineTest, WaitUntilTestsOncePerFrameAndKeepsItsPlaceInTheResumeOrder) {
  engine.RunFrames(1);
  host.StartRoutine(host.Until("u"));             // begins to wait first, in frame 1
  host.StartRoutine(RoutineHost::Ticks("t", 5));  // waits anew each frame
  engine.RunFrames(2);
  EXPECT_EQ(host.checks, 3);  // once at the start, once in each of frames 2 and 3
  host.flag = true;
  engine.RunFrames(1);
  EXPECT_EQ(engine.Logs(), (Lines{"1 t start", "2 t 1", "3 t 2", "4 u go", "4 t 3"}));
}

// From frame 1, "a" needs frames 2 and 3 and "b" only frame 2. "c" starts after frame 2 and must
// wait one frame, so it is due together with "a" in frame 3 and comes second because it began
// later.
TEST_F(RoutineTest, WaitersResumeInTheOrderTheyBeganToWait) {
  engine.RunFrames(1, 0.25f);
  host.StartRoutine(RoutineHost::Sleep("a", 0.5f));
  host.StartRoutine(RoutineHost::Sleep("b", 0.25f));
  engine.RunFrames(1, 0.25f);
  host.StartRoutine(RoutineHost::Sleep("c", 0));
  engine.RunFrames(1, 0.25f);
  EXPECT_EQ(engine.Logs(), (Lines{"2 b woke", "3 a woke", "3 c woke"}));
}

// The child of "p" waits through frames 2 and 3, and "p" goes on within frame 3. The child of "q"
// never waits, so "q" gets as far as its own wait while still in frame 1.
TEST_F(RoutineTest, SubRoutineStartsAtOnceAndTheWaiterGoesOnInTheFrameItEnds) {
  engine.RunFrames(1);
  host.StartRoutine(RoutineHost::Parent("p", 2));
  host.StartRoutine(RoutineHost::Parent("q", 0));  // a child that never waits
  engine.RunFrames(4);
  EXPECT_EQ(engine.Logs(), (Lines{"1 p before", "1 p child start", "1 q before", "1 q child start",
                                  "1 q child end", "1 q after", "2 q next", "3 p child end",
                                  "3 p after", "4 p next"}));
}

// The load asked for after frame 1 is carried out in frame 2. The new object's first frame is 3,
// and its line comes before the waiting routine goes on.
TEST_F(RoutineTest, WaitOnASceneOperationResumesTheFrameAfterItIsCarriedOut) {
  engine.RunFrames(1);
  host.StartRoutine(host.WaitsForLoad("Extra"));
  engine.RunFrames(3);
  EXPECT_EQ(engine.Logs(),
            (Lines{"2 Extra create", "2 Extra enable", "3 Extra first", "3 loaded Extra"}));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
  engine.RunFrames(1);
  auto a = host.StartRoutine(RoutineHost::Ticks("a", 5));
  host.StartRoutine(RoutineHost::Ticks("b", 5));
  engine.RunFrames(1);
  EXPECT_TRUE(a.IsAlive());
  host.StopRoutine(a);
  EXPECT_FALSE(a.IsAlive());
  host.StopRoutine(a);  // stopping it again does nothing
  engine.RunFrames(1);
  EXPECT_EQ(engine.Logs(), (Lines{"1 a start", "1 b start", "2 a 1", "2 b 1", "3 b 2"}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheirObjectBecomesInactiveAndStayEnded) {
  engine.RunFrames(1);
  host.StartRoutine(RoutineHost::Ticks("t", 5));
  engine.RunFrames(1);
  engine.Object("Host").SetActive(false);
  engine.RunFrames(1);
  engine.Object("Host").SetActive(true);
  engine.RunFrames(2);
  EXPECT_EQ(engine.Logs(), (Lines{"1 t start", "2 t 1"}));
  // An empty waiting list shows that the routine was removed, not merely passed over while the
  // object was inactive.
  EXPECT_EQ(engine->Routines().WaitingCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWhenTheirComponentIsDestroyed) {
  engine.RunFrames(1);
  // Neither "child end" nor "after" may appear in the log: the parent, waiting on its child, ends
  // along with it.
  host.StartRoutine(RoutineHost::Parent("p", 3));  // destroyed while inside the child
  host.StartRoutine(RoutineHost::Sleep("s", 1));
  engine.RunFrames(1);
  engine->Destroy(engine.Object("Host"));
  engine.RunFrames(4);
  EXPECT_EQ(engine.Logs(), (Lines{"1 p before", "1 p child start"}));
  EXPECT_EQ(engine->Routines().WaitingCount(), 0u);
}

TEST_F(RoutineTest, ThrowingStepIsOneErrorLineEndsTheRoutineAndTheFrameGoesOn) {
  engine.RunFrames(1);
  host.StartRoutine(RoutineHost::Throws("x"));
  host.StartRoutine(RoutineHost::ParentOfThrower("y"));
  host.StartRoutine(host.ReadsUnsetHandle());
  host.StartRoutine(RoutineHost::Ticks("t", 3));
  engine.RunFrames(2);
  // The prefix depends on the type of the exception: std::invalid_argument is reported as
  // ArgumentError. The throw inside the child of "y" passes through its parent and still makes a
  // single line.
  EXPECT_EQ(engine.Errors(),
            (Lines{"2 ArgumentError: x had a bad step", "2 ArgumentError: y had a bad step",
                   "2 NullReferenceError: the reference is not set"}));
  EXPECT_EQ(engine.Logs(), (Lines{"1 t start", "2 x throwing", "2 y throwing", "2 t 1", "3 t 2"}));
  // Only "t" is left, with two of its three ticks done.
  EXPECT_EQ(engine->Routines().WaitingCount(), 1u);
}

TEST_F(RoutineTest, ThrowBeforeTheFirstWaitEndsTheRoutineInsideStart) {
  host.flag = true;
  // The co_return after the throw is never reached, but it makes the lambda a coroutine. Without
  // it the exception would leave the plain call before StartRoutine was entered.
  auto throwsAtOnce = [](std::string tag) -> Routine {
    throw std::runtime_error(tag + " failed at once");
    co_return;
  };
  // StartRoutine does not pass the exception on; it logs it and returns a handle that is already
  // dead.
  auto handle = host.StartRoutine(throwsAtOnce("z"));
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(engine.Errors(), (Lines{"0 Error: z failed at once"}));
}

}  // namespace
