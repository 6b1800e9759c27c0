/*
 * Runs the game in a window: opens the display, then loops over frames until the window closes,
 * the script quits, the autoplayer finishes, the frame limit is reached or the screenshot is
 * taken. In each frame, window events, scripted input and the autoplayer feed the engine first, so
 * that RunFrame sees them all; then the display draws and presents. The caller's frame counter is
 * advanced before scripted input is matched against it.
 */
#include "app/WindowRunner.h"

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include "app/Autoplayer.h"
#include "platform/core/Engine.h"

namespace app {

namespace {
// A stall (a dragged window, a debugger) must not turn into one huge step of game time.
constexpr double kLongestFrame = 0.1;
// The reference screen's height; its width follows the window's shape.
constexpr float kReferenceHeight = 960;

bool HasDisplayServer() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable set to an empty string counts as unset; either one of the two is enough.
  return (x && *x) || (wayland && *wayland);
}
}  // namespace

std::unique_ptr<platform::Display> WindowRunner::Open(const platform::DisplayOptions& options,
                                                      std::ostream& err) {
  const auto& factory = platform::DisplayBackend::Get();
  if (!factory || !HasDisplayServer()) return nullptr;
  try {
    return factory(options);
  } catch (const std::exception& e) {
    err << "toyfactory: no window (" << e.what() << "); running headless\n";
    return nullptr;
  }
}

bool WindowRunner::DeliverWindowEvents(platform::Engine& engine) {
  bool open = true;
  for (const platform::DisplayEvent& e : display_->PollEvents()) {
    switch (e.kind) {
      case platform::DisplayEvent::Kind::Close:
        // The remaining events are still queued; the caller ends the loop once all are delivered.
        open = false;
        break;
      case platform::DisplayEvent::Kind::Focus:
        engine.QueueFocus(e.focused);
        break;
      case platform::DisplayEvent::Kind::Pointer:
        engine.QueuePointer(e.pointer);
        break;
    }
  }
  return open;
}

void WindowRunner::FollowWindowShape(platform::Engine& engine) {
  const int w = display_->PixelWidth();
  const int h = display_->PixelHeight();
  if (w <= 0 || h <= 0) return;  // minimised
  // The height stays at 960 and the width takes the window's proportions: 1920 by 1080 pixels
  // gives about 1706.7 by 960.
  const float width = kReferenceHeight * static_cast<float>(w) / static_cast<float>(h);
  const auto& s = engine.Settings();
  if (s.screenWidth != width || s.screenHeight != kReferenceHeight)
    engine.SetScreenSize(width, kReferenceHeight);
}

bool WindowRunner::Screenshot(std::ostream& err) {
  try {
    display_->SaveScreenshot(settings_.screenshotFile);
    return true;
  } catch (const std::exception& e) {
    err << "toyfactory: " << e.what() << '\n';
    return false;
  }
}

int WindowRunner::Run(platform::Engine& engine, const std::vector<InputEvent>& script,
                      Autoplayer* autoplayer, long& frame, std::ostream& err) {
  FollowWindowShape(engine);
  if (settings_.screenshotFrame == 0) {
    display_->Draw(engine);
    return Screenshot(err) ? 0 : 1;
  }

  std::size_t next = 0;
  double last = display_->Now();
  double busy = 0;
  double slowest = 0;
  long measured = 0;
  const std::size_t objectsAtStart = display_->LiveGpuObjects();
  while (!settings_.frames || frame < *settings_.frames) {
    const double begin = display_->Now();
    if (!DeliverWindowEvents(engine)) break;
    FollowWindowShape(engine);
    const long f = frame + 1;
    frame = f;
    bool quit = false;
    // The cursor only moves past entries of the current frame, so the script must be in frame
    // order: an entry for a frame already gone would hold back all after it.
    for (; next < script.size() && script[next].frame == f; ++next) {
      const InputEvent& e = script[next];
      if (e.kind == InputEvent::Kind::Quit)
        quit = true;
      else if (e.kind == InputEvent::Kind::Focus)
        engine.QueueFocus(e.focused);
      else
        engine.QueuePointer(e.pointer);
    }
    if (autoplayer) autoplayer->BeforeFrame(engine, f);
    const double now = display_->Now();
    // Without a fixed step, a stall of 3 seconds advances the game by 0.1; the rest is dropped,
    // since `last` moves to `now` regardless.
    const float dt = settings_.fixedDt
                         ? *settings_.fixedDt
                         : static_cast<float>(std::clamp(now - last, 0.0, kLongestFrame));
    last = now;
    engine.RunFrame(dt);
    display_->Draw(engine);
    if (f == settings_.screenshotFrame) return Screenshot(err) ? 0 : 1;
    display_->Present();
    const double spent = display_->Now() - begin;
    busy += spent;
    slowest = std::max(slowest, spent);
    ++measured;
    // A scripted quit still gets its frame run and presented. With a frame limit set, a finished
    // autoplayer does not end the run.
    if (quit || (autoplayer && autoplayer->IsDone() && !settings_.frames)) break;
  }
  // Closing the window before the first frame leaves nothing measured, and the average would
  // divide by zero.
  if (settings_.frameTimeReport && measured > 0) {
    const double average = busy / static_cast<double>(measured);
    err << std::fixed << std::setprecision(2) << "frame time: " << average * 1000.0
        << " ms average over " << measured << " frames (" << 1.0 / average << " fps), slowest "
        << slowest * 1000.0 << " ms; GL objects " << objectsAtStart << " at start, "
        << display_->LiveGpuObjects() << " at end\n";
  }
  return 0;
}

}  // namespace app
