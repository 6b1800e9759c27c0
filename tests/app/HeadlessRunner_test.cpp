/*
 * Runs a headless game to its end under different stop conditions and compares the number of the
 * last frame. The cases set a frame limit, a quit event in the script and an autoplayer that is
 * done at a chosen frame, alone or in pairs. The loop drives the runner through Begin, Step until
 * it returns false, and End.
 */
#include "app/HeadlessRunner.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplayer.h"
#include "support/TestSupport.h"

namespace {

using testsupport::DataDir;
using testsupport::TestEngine;

// Done from its frame on; counts the frames it was asked before.
class DoneAt : public app::Autoplayer {
 public:
  explicit DoneAt(long frame) : doneAt_(frame) {}
  void BeforeFrame(platform::Engine&, long frame) override { last_ = frame; }
  bool IsDone() const override { return last_ >= doneAt_; }

 private:
  long doneAt_;
  // Below the cases' frames 2 and 6, so the player starts out not done.
  long last_ = 0;
};

DataDir EmptyBoot() {
  DataDir d;
  d.Game(R"({"boot": "Boot"})");
  d.Scene("Boot", "[]");
  return d;
}

TEST(HeadlessRunner, RunEndsAtItsFrameLimitTheScriptsQuitOrTheAutoplayersEndWhicheverComesFirst) {
  struct Case {
    const char* name;
    std::optional<long> frames;
    std::optional<long> quitAt;
    std::optional<long> autoplayerDoneAt;
    long lastFrame;
  };
  // A limit outranks the autoplayer's end: done at 2 with a limit of 10 still runs to 10. With
  // nothing set the run stops at 3600, which is 60 seconds of 60 frames.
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
    std::optional<DoneAt> player;
    if (c.autoplayerDoneAt) player.emplace(*c.autoplayerDoneAt);
    app::HeadlessRunSettings settings;
    settings.frames = c.frames;
    app::HeadlessRunner runner(settings);
    long frame = 0;
    std::ostringstream err;
    // The runner is handed frame by reference at Begin, and its last value is read after End.
    if (runner.Begin(engine.Get(), script, player ? &*player : nullptr, frame, err))
      while (runner.Step()) {
      }
    EXPECT_EQ(runner.End(), 0);
    EXPECT_EQ(frame, c.lastFrame);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(engine.Errors().empty());
  }
}

}  // namespace
