/*
 * Feeds a run its script events and autoplayer moves before each frame, and decides afterwards
 * whether the run is over.
 */
#include "app/RunInput.h"

#include <string>

#include "app/Autoplayer.h"
#include "platform/base/Log.h"

namespace app {

// The script goes first: its events for the frame are delivered before the autoplayer acts.
void RunInput::BeforeFrame(long frame, platform::Engine& engine) {
  quit_ = cursor_.Deliver(frame, engine);
  if (autoplayer_) autoplayer_->BeforeFrame(engine, frame);
}

// A frame limit outlasts a finished autoplayer, but not a script's quit.
bool RunInput::EndsRun(bool frameLimited) const {
  return quit_ || (autoplayer_ && autoplayer_->IsDone() && !frameLimited);
}

bool RunInput::StopsAtCap(long frame) const {
  if (frame < kLongestRun) return false;
  platform::Log::Error("The run stopped at frame " + std::to_string(frame) +
                       ", the most a run without --frames takes; " +
                       (autoplayer_         ? "the autoplayer had not played every level through"
                        : cursor_.HasQuit() ? "the input's quit line comes later"
                                            : "the input's last event comes later"));
  return true;
}

}  // namespace app
