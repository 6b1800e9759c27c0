#include "app/DisplayRunner.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include "app/Recorder.h"
#include "platform/core/Engine.h"

namespace app {

namespace {
// A stall (a dragged window, a debugger) must not turn into one huge step of game time.
constexpr double kLongestFrame = 0.1;
// The reference screen's height; its width follows the window's shape.
constexpr float kReferenceHeight = 960;
// What the stats take a frame to be when the clock sets the frame time.
constexpr float kStatsFrameTime = 1.0f / 60.0f;
}  // namespace

std::unique_ptr<platform::Display> DisplayRunner::Open(
    const std::function<std::unique_ptr<platform::Display>(const platform::DisplayOptions&)>& open,
    const platform::DisplayOptions& options) {
  if (!open) return nullptr;
  try {
    return open(options);
  } catch (const std::exception& e) {
    if (options.log) options.log(std::string("no window (") + e.what() + "); running headless");
    return nullptr;
  }
}

bool DisplayRunner::DeliverWindowEvents(platform::Engine& engine) {
  const std::vector<platform::DisplayEvent> events = display_->PollEvents();
  // The next frame is not run once the window closes: what came with the close goes nowhere.
  for (const platform::DisplayEvent& e : events)
    if (e.kind == platform::DisplayEvent::Kind::Close) return false;
  // What comes in now is the next frame's input.
  const long frame = *loop_.frame + 1;
  Recorder* recorder = settings_.recorder;
  for (const platform::DisplayEvent& e : events) {
    switch (e.kind) {
      case platform::DisplayEvent::Kind::Close:
        break;
      case platform::DisplayEvent::Kind::Focus:
        if (recorder) recorder->Focus(frame, e.focused);
        engine.QueueFocus(e.focused);
        break;
      case platform::DisplayEvent::Kind::Pointer:
        if (recorder) recorder->Pointer(frame, e.pointer);
        engine.QueuePointer(e.pointer);
        break;
    }
  }
  return true;
}

void DisplayRunner::FollowWindowShape(platform::Engine& engine) {
  const int w = display_->PixelWidth();
  const int h = display_->PixelHeight();
  if (w <= 0 || h <= 0) return;  // minimised
  const float width = kReferenceHeight * static_cast<float>(w) / static_cast<float>(h);
  const auto& s = engine.Settings();
  if (s.screenWidth != width || s.screenHeight != kReferenceHeight)
    engine.SetScreenSize(width, kReferenceHeight);
}

void DisplayRunner::Draw(const platform::Engine& engine) {
  drawing_.Build(engine, list_);
  if (!notice_.empty()) drawing_.AddNotice(notice_, list_);
  display_->Draw(list_);
}

bool DisplayRunner::TakeScreenshots(long frame, std::ostream& err) {
  for (; ShotAt(frame); ++nextShot_) {
    try {
      display_->SaveScreenshot(settings_.screenshots[nextShot_].file);
    } catch (const std::exception& e) {
      err << settings_.messagePrefix << e.what() << '\n';
      return false;
    }
  }
  return true;
}

int DisplayRunner::Run(platform::Engine& engine, ScriptRef script, Autoplayer* autoplayer,
                       long& frame, std::ostream& err) {
  if (Begin(engine, script, autoplayer, frame, err))
    while (Step()) {
    }
  return End();
}

bool DisplayRunner::Begin(platform::Engine& engine, ScriptRef script, Autoplayer* autoplayer,
                          long& frame, std::ostream& err) {
  loop_ = RunLoop(engine, script, autoplayer, settings_.recorder, frame, err);
  busy_ = slowest_ = 0;
  measured_ = 0;
  code_ = 0;
  shot_ = false;
  nextShot_ = 0;
  FollowWindowShape(engine);
  if (ShotAt(0)) {
    Draw(engine);
    if (!TakeScreenshots(0, err)) code_ = 1;
    if (code_ != 0 || !ShotsLeft()) {
      shot_ = true;
      return false;
    }
  }
  // Every event of the script is played: a run that nothing else ends goes on to the frame after
  // its last event, or waits for it as for a quit, up to the cap, when that lies beyond it.
  const long lastEvent = loop_.input.LastEventFrame();
  waitsForInput_ =
      loop_.input.HasEnd() || (settings_.framesWhenUnbounded && lastEvent >= RunInput::kLongestRun);
  unboundedLimit_ = settings_.framesWhenUnbounded;
  if (unboundedLimit_ && !waitsForInput_)
    unboundedLimit_ = std::max(*unboundedLimit_, lastEvent + 1);
  last_ = display_->Now();
  objectsAtStart_ = display_->LiveGpuObjects();
  if (settings_.stats)
    stats_.emplace(settings_.fixedDt.value_or(kStatsFrameTime), engine.LiveObjectCount());
  if (settings_.frames) return frame < *settings_.frames;
  return waitsForInput_ || !unboundedLimit_ || frame < *unboundedLimit_;
}

bool DisplayRunner::Step(bool draw) {
  platform::Engine& engine = *loop_.engine;
  if (stats_) stats_->FrameBegins();
  const double begin = display_->Now();
  if (!DeliverWindowEvents(engine)) return false;
  FollowWindowShape(engine);
  const long f = loop_.NextFrame();
  const double now = display_->Now();
  const float dt = settings_.fixedDt
                       ? loop_.input.FrameTime().value_or(*settings_.fixedDt)
                       : static_cast<float>(std::clamp(now - last_, 0.0, kLongestFrame));
  last_ = now;
  // A person's run goes at the clock's pace; the recording keeps each frame's time, so that it
  // replays the same steps.
  if (settings_.recorder && !settings_.fixedDt) settings_.recorder->FrameTime(f, dt);
  if (stats_) stats_->EngineFrameBegins();
  engine.RunFrame(dt);
  if (stats_) stats_->EngineFrameEnds();
  draw = draw && display_->Shows();
  const bool shoot = ShotAt(f);
  if (draw || shoot) Draw(engine);
  if (shoot) {
    if (!TakeScreenshots(f, *loop_.err)) code_ = 1;
    // The last picture ends the run, unpresented.
    if (code_ != 0 || !ShotsLeft()) {
      shot_ = true;
      return false;
    }
  }
  if (draw) display_->Present();
  const double spent = display_->Now() - begin;
  busy_ += spent;
  slowest_ = std::max(slowest_, spent);
  ++measured_;
  if (stats_) stats_->FrameEnds(f, engine.LastSceneLoadFrame(), engine.LiveObjectCount());
  if (loop_.input.EndsRun(settings_.frames.has_value())) return false;
  if (settings_.frames) return f < *settings_.frames;
  if (waitsForInput_) return !loop_.input.StopsAtCap(f);
  return !unboundedLimit_ || f < *unboundedLimit_;
}

void DisplayRunner::Restart(platform::Engine& engine, Autoplayer* autoplayer) {
  loop_.Restart(engine, autoplayer);
  FollowWindowShape(engine);
}

int DisplayRunner::End() {
  if (settings_.frameTimeReport && measured_ > 0 && !shot_) {
    const double average = busy_ / static_cast<double>(measured_);
    *loop_.err << std::fixed << std::setprecision(2) << "frame time: " << average * 1000.0
               << " ms average over " << measured_ << " frames (" << 1.0 / average
               << " fps), slowest " << slowest_ * 1000.0 << " ms; GL objects " << objectsAtStart_
               << " at start, " << display_->LiveGpuObjects() << " at end\n";
  }
  if (stats_) *loop_.err << stats_->Line(*loop_.frame) << '\n';
  return code_;
}

}  // namespace app
