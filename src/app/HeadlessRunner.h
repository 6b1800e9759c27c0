#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include "app/InputScript.h"
#include "app/RunLoop.h"
#include "app/RunStats.h"

namespace platform {
class Engine;
}

namespace app {

class Autoplayer;
class Recorder;

struct HeadlessRunSettings {
  std::optional<long> frames;
  float dt = 1.0f / 60.0f;
  // Measure the run and print the stats line at the end.
  bool stats = false;
  // Hears the script's events as they are played (--record); nullptr for none. It must outlive
  // the run.
  Recorder* recorder = nullptr;
};

// The headless loop: each frame it hands the input script and the autoplayer to the engine and
// runs the frame at the fixed frame time, until the frame limit, the script's quit line or the
// autoplayer's end. Split into Begin, Step and End like WindowRunner.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(HeadlessRunSettings settings) : settings_(settings) {}

  // Before the first frame; everything passed must outlive the run. `frame` is the runner's
  // frame counter, which the trace prints. False when the run is already over (--frames 0).
  bool Begin(platform::Engine& engine, ScriptRef script, Autoplayer* autoplayer, long& frame,
             std::ostream& err);
  // One frame; false when the run is over.
  bool Step();
  // After the last step: the stats line; returns the exit code.
  int End();
  // The game was made afresh (its data reloaded): the frames go on with this engine and player.
  void Restart(platform::Engine& engine, Autoplayer* autoplayer);

 private:
  HeadlessRunSettings settings_;
  RunLoop loop_;
  long limit_ = 0;
  bool capped_ = false;  // the run waits for its input to end it, and stops at RunInput's cap
  std::optional<RunStats> stats_;
};

}  // namespace app
