#pragma once

#include <optional>
#include <vector>

#include "app/InputScript.h"

namespace platform {
class Engine;
}

namespace app {

class Autoplayer;
class Recorder;

// What plays a run frame by frame: the input script's events, then the autoplayer, handed to
// the engine before each frame. The headless and the window loops share it, so both play a run
// the same way and end it for the same reasons.
class RunInput {
 public:
  RunInput() = default;
  // `autoplayer` (may be nullptr) must outlive it, as the script must.
  RunInput(ScriptRef script, Autoplayer* autoplayer) : cursor_(script), autoplayer_(autoplayer) {}

  // Before `frame` runs.
  void BeforeFrame(long frame, platform::Engine& engine);
  // After the frame: the script quit in it, or, in a run without a frame limit, the autoplayer
  // has played every level through.
  bool EndsRun(bool frameLimited) const;
  // Whether something ends a run that has no frame limit.
  bool HasEnd() const { return cursor_.HasQuit() || autoplayer_ != nullptr; }
  // The frame of the script's last event (0: none): every event is played, so a run without a
  // frame limit goes on at least to the frame after it.
  long LastEventFrame() const { return cursor_.LastFrame(); }
  // The frame's game time as the script gives it (a recorded window run); none: the run's own.
  std::optional<float> FrameTime() const { return cursor_.FrameTime(); }
  // The game was made afresh: its new player goes on where the script is.
  void SetAutoplayer(Autoplayer* autoplayer) { autoplayer_ = autoplayer; }
  // The script's events are also recorded there as they are handed over (nullptr: none).
  void RecordTo(Recorder* recorder) { cursor_.RecordTo(recorder); }

  // A run without a frame limit that waits for its input to end it stops at this frame all the
  // same (an hour of game at 60 frames a second): a quit line far ahead or a level the
  // autoplayer cannot finish must not run for ever, in a window as headless.
  static constexpr long kLongestRun = 216000;
  // After `frame` of a run without a frame limit that waits for its input: true at the cap,
  // with one error line saying why the run stopped there.
  bool StopsAtCap(long frame) const;

 private:
  InputCursor cursor_;
  Autoplayer* autoplayer_ = nullptr;
  bool quit_ = false;
};

}  // namespace app
