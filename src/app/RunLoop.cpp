/*
 * Ties one shared frame counter to the input, so that a reload can swap the engine while the
 * script carries on.
 */
#include "app/RunLoop.h"

namespace app {

RunLoop::RunLoop(platform::Engine& game, ScriptRef script, Autoplayer* autoplayer,
                 Recorder* recorder, long& frameCounter, std::ostream& errors)
    : engine(&game), input(script, autoplayer), frame(&frameCounter), err(&errors) {
  input.RecordTo(recorder);
}

long RunLoop::NextFrame() {
  // Counted first, so a counter at 0 plays frame 1.
  const long f = ++*frame;
  input.BeforeFrame(f, *engine);
  return f;
}

void RunLoop::Restart(platform::Engine& game, Autoplayer* autoplayer) {
  engine = &game;
  input.SetAutoplayer(autoplayer);
}

}  // namespace app
