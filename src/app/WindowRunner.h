#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/RunLoop.h"
#include "platform/device/Display.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListBuilder.h"

namespace platform {
class Engine;
}

namespace app {

class Autoplayer;
class Recorder;

struct WindowRunSettings {
  std::optional<long> frames;
  // Frame time of a reproducible run (input script, autoplay, screenshot): the same steps as
  // headless, so both give the same trace. Otherwise the clock's time between frames.
  std::optional<float> fixedDt;
  std::string screenshotFile;
  long screenshotFrame = -1;
  // Print the average frame time at the end (a run with a frame limit is a measurement).
  bool frameTimeReport = false;
  // Hears every touch and focus change the window and the script give the game (--record);
  // nullptr for none. It must outlive the run.
  Recorder* recorder = nullptr;
};

// The window loop: each frame it turns window events and the input script into engine input,
// runs the frame, builds its draw list, has the display draw it and presents it, until the window
// closes, the script quits, the frame limit is reached or the screenshot is written. The loop is
// split into Begin, Step and End, so a host that owns the frame loop (a browser's frame callback,
// which must return every frame) drives the same steps as Run does.
class WindowRunner {
 public:
  // Opens a window with `open` (the wiring's back end); nullptr when there is none or no
  // display, or it fails (the reason goes to `err`).
  static std::unique_ptr<platform::Display> Open(
      const std::function<std::unique_ptr<platform::Display>(const platform::DisplayOptions&)>&
          open,
      const platform::DisplayOptions& options, std::ostream& err);

  WindowRunner(platform::Display& display, WindowRunSettings settings)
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
  // After the last step: the frame-time report; returns the exit code.
  int End();

  // The game was made afresh (its data reloaded): the frames go on with this engine and player.
  void Restart(platform::Engine& engine, Autoplayer* autoplayer);
  // Drawn over every frame from now on, "" for none.
  void ShowNotice(std::string text) { notice_ = std::move(text); }

 private:
  // False when the window was closed.
  bool DeliverWindowEvents(platform::Engine& engine);
  void FollowWindowShape(platform::Engine& engine);
  bool Screenshot(std::ostream& err);
  void Draw(const platform::Engine& engine);

  platform::Display* display_;
  WindowRunSettings settings_;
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
  std::string notice_;
};

}  // namespace app
