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
  engine_ = &engine;
  input_ = RunInput(script, autoplayer);
  input_.RecordTo(settings_.recorder);
  frame_ = &frame;
  err_ = &err;
  capped_ = !settings_.frames && input_.HasEnd();
  limit_ = settings_.frames ? *settings_.frames
           : capped_        ? RunInput::kLongestRun
                            : kUnboundedHeadlessFrames;
  if (settings_.stats) stats_.emplace(settings_.dt, engine.LiveObjectCount());
  return frame < limit_;
}

bool HeadlessRunner::Step() {
  platform::Engine& engine = *engine_;
  const long f = *frame_ + 1;
  *frame_ = f;
  if (stats_) stats_->FrameBegins();
  input_.BeforeFrame(f, engine);
  if (stats_) stats_->EngineFrameBegins();
  engine.RunFrame(settings_.dt);
  if (stats_) {
    stats_->EngineFrameEnds();
    stats_->FrameEnds(f, engine.LastSceneLoadFrame(), engine.LiveObjectCount());
  }
  if (input_.EndsRun(settings_.frames.has_value())) return false;
  if (capped_) return !input_.StopsAtCap(f);
  return f < limit_;
}

void HeadlessRunner::Restart(platform::Engine& engine, Autoplayer* autoplayer) {
  engine_ = &engine;
  input_.SetAutoplayer(autoplayer);
}

int HeadlessRunner::End() {
  if (stats_) *err_ << stats_->Line(*frame_) << '\n';
  return 0;
}

}  // namespace app
