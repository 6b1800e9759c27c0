/*
 * Drives the engine at a fixed time step: Begin picks the frame limit, Step plays the input and
 * the engine for one frame and tests for the end, and End prints the measurements.
 */
#include "app/HeadlessRunner.h"

#include <ostream>

#include "platform/core/Engine.h"

namespace app {

namespace {
// A run with nothing to end it would never stop; give it a minute of game time.
constexpr long kUnboundedHeadlessFrames = 3600;
}  // namespace

bool HeadlessRunner::Begin(platform::Engine& engine, ScriptRef script, Autoplayer* autoplayer,
                           long& frame, std::ostream& err) {
  loop_ = RunLoop(engine, script, autoplayer, settings_.recorder, frame, err);
  // Asked only after loop_ is assigned, because HasEnd looks at the script and the autoplayer it
  // now holds.
  capped_ = !settings_.frames && loop_.input.HasEnd();
  limit_ = settings_.frames ? *settings_.frames
           : capped_        ? RunInput::kLongestRun
                            : kUnboundedHeadlessFrames;
  if (settings_.stats) stats_.emplace(settings_.dt, engine.LiveObjectCount());
  return frame < limit_;
}

bool HeadlessRunner::Step() {
  platform::Engine& engine = *loop_.engine;
  if (stats_) stats_->FrameBegins();
  // Outside the engine's timing but inside the allocation count.
  const long f = loop_.NextFrame();
  if (stats_) stats_->EngineFrameBegins();
  engine.RunFrame(settings_.dt);
  if (stats_) {
    stats_->EngineFrameEnds();
    stats_->FrameEnds(f, engine.LastSceneLoadFrame(), engine.LiveObjectCount());
  }
  if (loop_.input.EndsRun(settings_.frames.has_value())) return false;
  if (capped_) return !loop_.input.StopsAtCap(f);
  // With a limit of 3, frames 1 and 2 return true and frame 3 returns false.
  return f < limit_;
}

void HeadlessRunner::Restart(platform::Engine& engine, Autoplayer* autoplayer) {
  loop_.Restart(engine, autoplayer);
}

int HeadlessRunner::End() {
  if (stats_) *loop_.err << stats_->Line(*loop_.frame) << '\n';
  return 0;
}

}  // namespace app
