/*
 * Drives app::DisplayRunner, the loop between a display and the engine, with displays that open no
 * window. Scripted events go in through PollEvents, the runner turns them into engine input frame
 * by frame, and the tests read the result from the engine's log, the frame counter and the
 * display's counts of draws and presents. Some tests call Run for a whole run; others call Begin,
 * Step and End themselves, as a host with its own loop would. Between them they cover the ways a
 * run ends, which frames are drawn or presented, and where a frame's time comes from.
 */
#include "app/DisplayRunner.h"

#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "app/Autoplayer.h"
#include "app/CommandLine.h"
#include "app/Recorder.h"
#include "platform/base/Files.h"
#include "platform/device/HeadlessDisplay.h"
#include "support/TestSupport.h"

namespace {

using platform::DisplayEvent;
using testsupport::DataDir;
using testsupport::Lines;
using testsupport::TestEngine;

// A window whose events are scripted poll by poll and which counts what the loop asks of it;
// it keeps each drawn list as the headless display does.
class FakeDisplay : public platform::HeadlessDisplay {
 public:
  // Each inner list answers one poll. The runner polls before each frame, so index 0 belongs to
  // frame 1.
  std::vector<std::vector<DisplayEvent>> polls;
  int width = 540, height = 960;
  int draws = 0, presents = 0;
  std::vector<std::string> screenshots;  // in the order taken
  // The UI quads of each drawn list.
  std::vector<std::size_t> uiQuads;

  std::vector<DisplayEvent> PollEvents() override {
    // Counts on past the end of the script, where each further poll returns no events; a script
    // therefore needs a Close, or the run another end.
    const std::size_t i = polled_++;
    return i < polls.size() ? polls[i] : std::vector<DisplayEvent>{};
  }
  int PixelWidth() const override { return width; }
  int PixelHeight() const override { return height; }
  void Draw(const platform::DrawList& list) override {
    // The base class keeps the list, which is what Drawn() hands back later.
    HeadlessDisplay::Draw(list);
    ++draws;
    uiQuads.push_back(list.ui.size());
  }
  // Notes the name only; no picture file is written.
  void SaveScreenshot(const std::string& file) override { screenshots.push_back(file); }
  void Present() override { ++presents; }
  // The clock moves only when something is drawn: at 60 a second, 30 draws make half a second.
  // Runs are thus repeatable, and an undrawn frame takes no time on this clock.
  double Now() const override { return static_cast<double>(draws) / refreshRate; }
  double refreshRate = 60;
  // A fixed number that the frame time report is expected to repeat at start and end.
  std::size_t LiveGpuObjects() const override { return 7; }

 private:
  std::size_t polled_ = 0;
};

// Positions are fractions of the window, so with HalfScreenButton x = 0.25 misses the button and x
// = 0.75 hits it.
DisplayEvent Pointer(platform::PointerEvent::Kind kind, float x, float y) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Pointer;
  e.pointer = {kind, x, y, 0};
  return e;
}
DisplayEvent Focus(bool focused) {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Focus;
  e.focused = focused;
  return e;
}
DisplayEvent Close() {
  DisplayEvent e;
  e.kind = DisplayEvent::Kind::Close;
  return e;
}

app::InputEvent QuitAt(long frame) {
  app::InputEvent quit;
  quit.frame = frame;
  quit.kind = app::InputEvent::Kind::Quit;
  return quit;
}

// A button filling the right half of the screen, and nothing on the left.
DataDir HalfScreenButton() {
  // The probe writes its events to the engine's log under the label "R". Its per-frame lines are
  // switched off, so tests can compare the log as a whole.
  DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Scene("Boot", R"([{"name": "Right", "components": [
      {"type": "UIRect", "anchorMin": [0.5, 0]},
      {"type": "TestPointerProbe", "label": "R", "logFrames": false}]}])");
  return d;
}

struct RunResult {
  long frame = 0;
  int code = -1;
  std::string err;
};

// Takes the settings by value and overwrites fixedDt, so a test about the clock's own time cannot
// go through here. The runner writes the last frame number straight into run.frame.
RunResult RunWindow(TestEngine& engine, FakeDisplay& display, app::DisplayRunSettings settings,
                    const std::vector<app::InputEvent>& script = {}) {
  settings.fixedDt = 1.0f / 60.0f;
  std::ostringstream err;
  RunResult run;
  run.code =
      app::DisplayRunner(display, settings).Run(engine.Get(), script, nullptr, run.frame, err);
  run.err = err.str();
  return run;
}

TEST(DisplayRunner, MouseAndFocusBecomeEngineInputAndClosingEndsTheRun) {
  TestEngine engine(HalfScreenButton());
  FakeDisplay display;
  using Kind = platform::PointerEvent::Kind;
  // Frame 1 presses and releases on the empty left half and logs nothing. Frames 2 to 4 bring the
  // press, the release with the focus loss, and the focus gain. Close arrives with the fifth poll
  // and ends the run before a fifth frame, hence 4 frames, 4 draws and 4 presents.
  display.polls = {{Pointer(Kind::Down, 0.25f, 0.5f), Pointer(Kind::Up, 0.25f, 0.5f)},
                   {Pointer(Kind::Down, 0.75f, 0.5f)},
                   {Pointer(Kind::Up, 0.75f, 0.5f), Focus(false)},
                   {Focus(true)},
                   {Close()}};
  const RunResult run = RunWindow(engine, display, {});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.frame, 4);
  EXPECT_EQ(display.draws, 4);
  EXPECT_EQ(display.presents, 4);
  EXPECT_EQ(engine.Logs(), (Lines{"0 R create", "0 R enable", "1 R first", "2 R down 0", "3 R up 0",
                                  "3 R focus lost", "4 R focus gained"}));
}

TEST(DisplayRunner, EachScreenshotIsOfItsFrameDrawnAndTheLastEndsTheRunUnpresented) {
  struct Case {
    const char* what;
    std::vector<app::Screenshot> shots;
    long frames, draws, presents;
  };
  // A shot at frame 0 costs a draw of its own that is never presented, and the frame of the last
  // shot is drawn but not presented. With shots at 0, 2, 2 and 4, the draws are frames 0 to 4,
  // five in all, and the presents are frames 1 to 3. Two shots of one frame share its draw.
  const Case cases[] = {
      {"one before the first frame", {{"shot.png", 0}}, 0, 1, 0},
      {"one at frame 3", {{"shot.png", 3}}, 3, 3, 2},
      {"three, two of one frame",
       {{"a.png", 0}, {"b.png", 2}, {"c.png", 2}, {"d.png", 4}},
       4,
       5,
       3},
  };
  for (const Case& c : cases) {
    TestEngine engine(HalfScreenButton());
    FakeDisplay display;
    app::DisplayRunSettings settings;
    settings.screenshots = c.shots;
    const RunResult run = RunWindow(engine, display, settings);
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run.code, 0);
    std::vector<std::string> files;
    for (const app::Screenshot& shot : c.shots) files.push_back(shot.file);
    // Compares order as well as names, so both shots of frame 2 must be taken in the order they
    // were listed.
    EXPECT_EQ(display.screenshots, files);
    EXPECT_EQ(run.frame, c.frames);
    EXPECT_EQ(display.draws, c.draws);
    EXPECT_EQ(display.presents, c.presents);
  }
}

// A person's recorded run on a display that shows 120 frames a second goes at the clock's pace,
// as their plain run does: a hold of 60 frames is half a second of game, not one, and the
// recording keeps each frame's time for its replay.
TEST(DisplayRunner, ARecordedRunOnAFastDisplayStepsTheClocksTimeAndRecordsIt) {
  TestEngine engine(HalfScreenButton());
  FakeDisplay display;
  display.refreshRate = 120;
  using Kind = platform::PointerEvent::Kind;
  // Eighty empty polls give eighty frames, and the Close added after them is the 81st. Index 9 is
  // the poll of frame 10 and index 69 that of frame 70, so the button is held for 60 frames.
  display.polls.resize(80);
  display.polls[9] = {Pointer(Kind::Down, 0.75f, 0.5f)};
  display.polls[69] = {Pointer(Kind::Up, 0.75f, 0.5f)};
  display.polls.push_back({Close()});
  testsupport::TempDir dir;
  const std::string file = (dir.Path() / "rec.txt").string();
  app::Recorder recorder(file, app::CommandLine::Parse({"--save-dir", dir.String()}));
  // fixedDt stays unset here, which leaves the step to the display's clock.
  app::DisplayRunSettings settings;
  settings.recorder = &recorder;
  std::ostringstream err;
  long frame = 0;
  const std::vector<app::InputEvent> noScript;
  EXPECT_EQ(app::DisplayRunner(display, settings).Run(engine.Get(), noScript, nullptr, frame, err),
            0);
  // Finish comes before the file is read back, and is given the frame the run ended on.
  recorder.Finish(frame);
  // A missing file becomes an empty script, which then fails the frame time check below instead of
  // crashing.
  const app::InputScript script =
      app::InputScript::Parse(platform::Files::ReadAllText(file).value_or(""), "rec.txt");
  double held = 0;
  float frameTime = 0;
  long down = 0, up = 0;
  for (const app::InputEvent& e : script.Events()) {
    // Keeps the latest frame time seen; the sum below relies on that one value applying to the
    // whole hold.
    if (e.kind == app::InputEvent::Kind::FrameTime) frameTime = e.seconds;
    // The conditional picks which variable is assigned: a Down sets `down`, and any other pointer
    // kind sets `up`.
    if (e.kind == app::InputEvent::Kind::Pointer)
      (e.pointer.kind == Kind::Down ? down : up) = e.frame;
  }
  EXPECT_EQ(frameTime, 1.0f / 120);
  EXPECT_EQ(up - down, 60);
  // Every frame from the second on took the display's 1/120 s.
  for (long f = down; f < up; ++f) held += frameTime;
  // 60 frames of 1/120 s make 0.5 s, where fixed steps of 1/60 s would make 1 s. The tolerance
  // absorbs the rounding of 60 float additions.
  EXPECT_NEAR(held, 0.5, 1e-4);
}

TEST(DisplayRunner, ScriptQuitAndFrameLimitEndTheRunAndTheLimitReportsFrameTime) {
  TestEngine engine(HalfScreenButton());
  FakeDisplay display;
  // Both runs share one engine and display. The second still ends at 5 and not 7, so the runner
  // counts frames from its own start and not from the engine's.
  const RunResult quitting = RunWindow(engine, display, {}, {QuitAt(2)});
  EXPECT_EQ(quitting.frame, 2);
  EXPECT_EQ(quitting.err, "");

  app::DisplayRunSettings limited;
  limited.frames = 5;
  limited.frameTimeReport = true;
  const RunResult measured = RunWindow(engine, display, limited);
  EXPECT_EQ(measured.frame, 5);
  // Only the wording and the frame count are matched, not the measured milliseconds.
  EXPECT_NE(measured.err.find("ms average over 5 frames"), std::string::npos) << measured.err;
  EXPECT_NE(measured.err.find("GL objects 7 at start, 7 at end"), std::string::npos)
      << measured.err;
}

TEST(DisplayRunner, ScriptedRunWithoutFrameLimitStopsAtTheCapWithOneErrorLine) {
  TestEngine engine(HalfScreenButton());
  FakeDisplay display;
  // The largest signed 64-bit number, so the quit line lies beyond any cap and only the cap can
  // end the run.
  const RunResult run = RunWindow(engine, display, {}, {QuitAt(9223372036854775807)});
  EXPECT_EQ(run.code, 0);
  // The cap is 216000 frames, an hour of game at 1/60 s each. Reaching it is logged as an error,
  // yet the exit code stays 0.
  EXPECT_EQ(run.frame, app::RunInput::kLongestRun);
  EXPECT_EQ(engine.Errors(),
            (Lines{"216000 The run stopped at frame 216000, the most a run without --frames "
                   "takes; the input's quit line comes later"}));
}

TEST(DisplayRunner, HostDrivenStepsRunTheSameFramesAndUndrawnStepsAreNeitherDrawnNorPresented) {
  TestEngine engine(HalfScreenButton());
  FakeDisplay display;
  using Kind = platform::PointerEvent::Kind;
  display.polls = {{}, {Pointer(Kind::Down, 0.75f, 0.5f)}, {Pointer(Kind::Up, 0.75f, 0.5f)}};
  app::DisplayRunSettings settings;
  settings.fixedDt = 1.0f / 60.0f;
  settings.frames = 4;
  std::ostringstream err;
  long frame = 0;
  app::DisplayRunner runner(display, settings);
  // Named and declared outside the calls, since the steps go on reading it after Begin has
  // returned.
  const std::vector<app::InputEvent> script;
  ASSERT_TRUE(runner.Begin(engine.Get(), script, nullptr, frame, err));
  // A host catching up draws only the last of the frames it runs.
  EXPECT_TRUE(runner.Step(false));
  EXPECT_TRUE(runner.Step(false));
  EXPECT_TRUE(runner.Step(true));
  // False means that no step should follow, not that this one was skipped: frame 4 has run and
  // been drawn, which gives 2 draws with the third.
  EXPECT_FALSE(runner.Step(true));
  EXPECT_EQ(runner.End(), 0);
  EXPECT_EQ(frame, 4);
  EXPECT_EQ(display.draws, 2);
  EXPECT_EQ(display.presents, 2);
  EXPECT_EQ(engine.Logs(),
            (Lines{"0 R create", "0 R enable", "1 R first", "2 R down 0", "3 R up 0"}));
}

TEST(DisplayRunner, ReferenceScreenKeepsItsHeightAndFollowsTheWindowsShape) {
  struct Case {
    int width, height;
    float screenWidth;
  };
  // The height stays 960 and the width follows the window's shape: 1080x1920 gives 960 * 1080 /
  // 1920 = 540, and the square window gives 960. Doubling a window's size therefore leaves the
  // reference screen unchanged.
  for (const Case c : {Case{540, 960, 540}, Case{1080, 1920, 540}, Case{960, 960, 960}}) {
    TestEngine engine(HalfScreenButton());
    FakeDisplay display;
    display.width = c.width;
    display.height = c.height;
    app::DisplayRunSettings settings;
    settings.frames = 1;
    RunWindow(engine, display, settings);
    EXPECT_EQ(engine->Settings().screenWidth, c.screenWidth) << c.width << "x" << c.height;
    EXPECT_EQ(engine->Settings().screenHeight, 960);
    // The frame is drawn on that screen.
    EXPECT_EQ(display.Drawn().screenWidth, c.screenWidth) << c.width << "x" << c.height;
  }
}

// --watch's two hooks: a data error drawn over every drawn frame until cleared, and the frames
// going on with a game made afresh.
TEST(DisplayRunner, ANoticeIsDrawnOverEveryDrawnFrameAndARestartRunsTheNewEngine) {
  TestEngine first(HalfScreenButton());
  TestEngine second(HalfScreenButton());
  FakeDisplay display;
  app::DisplayRunSettings settings;
  settings.fixedDt = 1.0f / 60.0f;
  app::DisplayRunner window(display, settings);
  long frame = 0;
  std::ostringstream err;
  const std::vector<app::InputEvent> noInput;  // read by every step, so it outlives the window
  ASSERT_TRUE(window.Begin(first.Get(), noInput, nullptr, frame, err));
  EXPECT_TRUE(window.Step());
  window.ShowNotice("Data error\nscenes/Boot.json");
  EXPECT_TRUE(window.Step());
  // Runs a frame without drawing, so it adds no entry to uiQuads although the notice is up.
  EXPECT_TRUE(window.Step(false));
  // The notice survives the change of engine and is drawn over the new game until the empty text
  // clears it.
  window.Restart(second.Get(), nullptr);
  EXPECT_TRUE(window.Step());
  window.ShowNotice("");
  EXPECT_TRUE(window.Step());
  // The scene draws no UI quads; the notice is a panel, its edge and a glyph for each of its 25
  // letters that are neither spaces nor line ends.
  EXPECT_EQ(display.uiQuads, (std::vector<std::size_t>{0, 27, 27, 0}));
  EXPECT_EQ(display.draws, 4);
  // The first engine ran steps 1 to 3 and the second steps 4 and 5, while the runner's own counter
  // goes on across the restart to 5.
  EXPECT_EQ(first->Frame(), 3);
  EXPECT_EQ(second->Frame(), 2);
  EXPECT_EQ(frame, 5);
}

// Done from its frame on; counts the frames it was asked before.
class DoneAt : public app::Autoplayer {
 public:
  explicit DoneAt(long frame) : doneAt_(frame) {}
  void BeforeFrame(platform::Engine&, long frame) override { last_ = frame; }
  // Turns true once BeforeFrame has been called for doneAt_, so DoneAt(6) is done while frame 6 is
  // being prepared and the run can end on 6.
  bool IsDone() const override { return last_ >= doneAt_; }

 private:
  long doneAt_;
  long last_ = 0;
};

// A boot scene without objects keeps the 3600-frame case cheap and the engine free of errors of
// its own.
DataDir EmptyBoot() {
  DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Scene("Boot", "[]");
  return d;
}

TEST(DisplayRunner,
     AHeadlessRunEndsAtItsFrameLimitTheScriptsQuitOrTheAutoplayersEndWhicheverComesFirst) {
  struct Case {
    const char* name;
    // An empty optional means that the run lacks this way of ending.
    std::optional<long> frames;
    std::optional<long> quitAt;
    std::optional<long> autoplayerDoneAt;
    long lastFrame;
  };
  // A quit line and a frame limit compete, and the earlier one wins. The autoplayer's end counts
  // only without a limit: done at 2 with a limit of 10 still runs to 10. With none of the three,
  // the run ends at framesWhenUnbounded, where 3600 frames of 1/60 s are a minute.
  const Case cases[] = {
      {"frame limit", 5, {}, {}, 5},
      {"no frames at all", 0, {}, {}, 0},
      {"quit line", {}, 7, {}, 7},
      {"quit line before the limit", 9, 4, {}, 4},
      {"limit before the quit line", 3, 8, {}, 3},
      {"autoplayer done", {}, {}, 6, 6},
      {"autoplayer done runs on to the limit", 10, {}, 2, 10},
      {"quit line before the autoplayer", {}, 3, 6, 3},
      {"nothing ends it: a minute of game", {}, {}, {}, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine(EmptyBoot());
    std::vector<app::InputEvent> script;
    if (c.quitAt) {
      app::InputEvent quit;
      quit.frame = *c.quitAt;
      quit.kind = app::InputEvent::Kind::Quit;
      script.push_back(quit);
    }
    // Declared before the runner because the runner is given a pointer to it; when empty, a null
    // pointer is passed.
    std::optional<DoneAt> player;
    if (c.autoplayerDoneAt) player.emplace(*c.autoplayerDoneAt);
    platform::HeadlessDisplay display;
    app::DisplayRunSettings settings;
    settings.frames = c.frames;
    settings.fixedDt = 1.0f / 60.0f;
    settings.framesWhenUnbounded = 3600;
    app::DisplayRunner runner(display, settings);
    long frame = 0;
    std::ostringstream err;
    // Steps follow only a Begin that returned true, while End is called in either case and must
    // return 0 even for a run of no frames.
    if (runner.Begin(engine.Get(), script, player ? &*player : nullptr, frame, err))
      while (runner.Step()) {
      }
    EXPECT_EQ(runner.End(), 0);
    EXPECT_EQ(frame, c.lastFrame);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(engine.Errors().empty());
  }
}

TEST(DisplayRunner, ADisplayThatShowsNothingIsNotDrawnForAndOneThatKeepsListsIsDrawnEachFrame) {
  using Lists = platform::HeadlessDisplay::Lists;
  struct Case {
    Lists lists;
    long draws;
  };
  // Both runs reach frame 3, so leaving out the drawing must not shorten the run or change its
  // count.
  for (const Case c : {Case{Lists::Kept, 3}, Case{Lists::Unseen, 0}}) {
    TestEngine engine(HalfScreenButton());
    platform::HeadlessDisplay display(c.lists);
    app::DisplayRunSettings settings;
    settings.frames = 3;
    settings.fixedDt = 1.0f / 60.0f;
    long frame = 0;
    std::ostringstream err;
    const std::vector<app::InputEvent> noInput;
    EXPECT_EQ(app::DisplayRunner(display, settings).Run(engine.Get(), noInput, nullptr, frame, err),
              0);
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(display.Draws(), c.draws);
  }
}

}  // namespace
