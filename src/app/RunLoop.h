#pragma once

#include <iosfwd>

#include "app/InputScript.h"
#include "app/RunInput.h"

namespace platform {
class Engine;
}

namespace app {

class Autoplayer;
class Recorder;

// What the headless and the window loops hold from Begin to End: the engine that runs the
// frames, the input that plays them, the runner's frame counter (which the trace prints) and
// where error lines go. Everything it points to must outlive the run.
struct RunLoop {
  RunLoop() = default;
  // The script's events are also recorded to `recorder` as they are played (nullptr: none).
  RunLoop(platform::Engine& game, ScriptRef script, Autoplayer* autoplayer, Recorder* recorder,
          long& frameCounter, std::ostream& errors);

  // Counts the next frame and queues its input on the engine; returns the frame's number.
  long NextFrame();
  // The game was made afresh (its data reloaded): the frames go on with this engine and player.
  void Restart(platform::Engine& game, Autoplayer* autoplayer);

  platform::Engine* engine = nullptr;
  RunInput input;
  long* frame = nullptr;
  std::ostream* err = nullptr;
};

}  // namespace app
