#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/RunLoop.h"
#include "app/RunStats.h"
#include "platform/device/Display.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListBuilder.h"

namespace platform {
class Engine;
}

namespace app {

class Autoplayer;
class Recorder;

struct DisplayRunSettings {
  std::optional<long> frames;
  // Frame time of a reproducible run (headless, input script, autoplay, screenshot): the same
  // steps on every display, so all give the same trace; a script's dt lines give theirs.
  // Otherwise the clock's time between frames, which a recorder is told of.
  std::optional<float> fixedDt;
  // The last frame of a run that nothing else ends (no frame limit, no input that ends it);
  // none: it runs until the display closes, as a person closes a window they play in.
  std::optional<long> framesWhenUnbounded;
  // Each taken at its frame (0: before the first), in frame order; the run ends after the last.
  std::vector<Screenshot> screenshots;
  // Print the average frame time at the end (a run with a frame limit is a measurement).
  bool frameTimeReport = false;
  // Measure the run and print the stats line at the end.
  bool stats = false;
  // Hears every touch and focus change the window and the script give the game (--record);
  // nullptr for none. It must outlive the run.
  Recorder* recorder = nullptr;
  // Leads each line the loop writes to `err`.
  std::string messagePrefix;
};

// The one frame loop, over any display (a window, the page's canvas, or the headless one that
// only keeps the last list): each frame it turns the display's events and the input script into
// engine input, runs the frame, builds its draw list, has the display draw it and presents it,
// until the display closes, the script quits, the frame limit is reached or the screenshot is
// written. The loop is split into Begin, Step and End, so a host that owns the frame loop (a
// browser's frame callback, which must return every frame) drives the same steps as Run does.
class DisplayRunner {
 public:
  // Opens a window with `open` (the wiring's back end); nullptr when there is none or no
  // display, or it fails (the reason goes to the options' log).
  static std::unique_ptr<platform::Display> Open(
      const std::function<std::unique_ptr<platform::Display>(const platform::DisplayOptions&)>&
          open,
      const platform::DisplayOptions& options);

  DisplayRunner(platform::Display& display, DisplayRunSettings settings)
      : display_(&display), settings_(std::move(settings)), drawing_(display.TextFont()) {}

  // `frame` is the runner's frame counter, which the trace prints; returns the exit code.
  int Run(platform::Engine& engine, ScriptRef script, Autoplayer* autoplayer, long& frame,
          std::ostream& err);

  // Before the first frame; everything passed must outlive the run. False when the run is
  // already over (a screenshot of frame 0).
  bool Begin(platform::Engine& engine, ScriptRef script, Autoplayer* autoplayer, long& frame,
             std::ostream& err);
  // One frame; without `draw` it is run but not drawn (a host catching up several frames
  // draws the last). False when the run is over.
  bool Step(bool draw = true);
  // After the last step: the frame-time report and the stats line; returns the exit code.
  int End();

  // The game was made afresh (its data reloaded): the frames go on with this engine and player.
  void Restart(platform::Engine& engine, Autoplayer* autoplayer);
  // Drawn over every frame from now on, "" for none.
  void ShowNotice(std::string text) { notice_ = std::move(text); }

 private:
  // False when the window was closed.
  bool DeliverWindowEvents(platform::Engine& engine);
  void FollowWindowShape(platform::Engine& engine);
  // Takes the screenshots of `frame`; false when one could not be written (said on `err`).
  bool TakeScreenshots(long frame, std::ostream& err);
  bool ShotsLeft() const { return nextShot_ < settings_.screenshots.size(); }
  bool ShotAt(long frame) const {
    return ShotsLeft() && settings_.screenshots[nextShot_].frame == frame;
  }
  void Draw(const platform::Engine& engine);

  platform::Display* display_;
  DisplayRunSettings settings_;
  // Built each drawn frame in the room of the last, reading again only what changed since.
  platform::DrawListBuilder drawing_;
  platform::DrawList list_;

  RunLoop loop_;
  double last_ = 0;
  double busy_ = 0;
  double slowest_ = 0;
  long measured_ = 0;
  std::size_t objectsAtStart_ = 0;
  int code_ = 0;
  bool shot_ = false;
  std::size_t nextShot_ = 0;
  // Whether the run waits for its input to end it (up to the cap), and else its last frame when
  // nothing else ends it.
  bool waitsForInput_ = false;
  std::optional<long> unboundedLimit_;
  std::string notice_;
  std::optional<RunStats> stats_;
};

}  // namespace app
