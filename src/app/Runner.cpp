#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Autoplayer.h"
#include "app/Check.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/WindowRunner.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/RuntimePlatform.h"
#include "platform/core/Startup.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/Schema.h"
#include "platform/device/Audio.h"
#include "platform/device/Haptics.h"

namespace app {

namespace {
// A run with nothing to end it would never stop; give it a minute of game time.
constexpr long kUnboundedHeadlessFrames = 3600;
// A run that waits for its input's quit line or for the autoplayer ends here all the same (an
// hour of game at 60 frames a second): a quit line far ahead or a level the autoplayer cannot
// finish must not run for ever.
constexpr long kLongestRun = 216000;
}  // namespace

Runner::Runner(std::ostream& out, std::ostream& err, Wiring wiring)
    : out_(&out), wiring_(std::move(wiring)), err_(&err) {}

Runner::~Runner() {
  // The game goes before the trace sink it may still write to.
  window_.reset();
  autoplayer_.reset();
  if (devicesInstalled_) {
    platform::Audio::Install(nullptr);
    platform::Haptics::Install(nullptr);
  }
  display_.reset();
  engine_.reset();
  data_.reset();
  if (traceInstalled_) {
    platform::Trace::Install(nullptr, false);
    platform::Log::SetSink(nullptr);
  }
}

std::optional<int> Runner::Begin(const std::vector<std::string>& args) {
  std::ostream& out = *out_;
  std::ostream& err = *err_;
  try {
    cl_ = CommandLine::Parse(args);
    if (cl_.help) {
      out << CommandLine::Usage();
      return 0;
    }
    if (!cl_.inputFile.empty()) input_ = InputScript::Load(cl_.inputFile);
  } catch (const std::invalid_argument& e) {
    err << "toyfactory: " << e.what() << '\n' << CommandLine::Usage();
    return 2;
  }

  if (cl_.check) return RunCheck(cl_.dataDir, out);
  if (cl_.schema) {
    out << platform::DataFormatSchema().dump(2) << '\n';
    return 0;
  }

  platform::Trace::Install(
      [this](std::string_view kind, std::string_view text) {
        std::ostream& o = *out_;
        o << frame_ << ' ' << kind;
        if (!text.empty()) o << ' ' << text;
        o << '\n';
      },
      cl_.trace);
  platform::Log::SetSink([](platform::Log::Level level, std::string_view text) {
    platform::Trace::Line(level == platform::Log::Level::Error ? "error" : "log", text);
  });
  traceInstalled_ = true;

  platform::Files::SetPersistentDataPath(cl_.saveDir);
  platform::Runtime::SetPlatform(cl_.platform);

  try {
    data_ = platform::DataCatalog::Load(cl_.dataDir);
    StepDone("data loaded");
    platform::EngineSettings settings;
    settings.seed = cl_.seed;
    engine_ = std::make_unique<platform::Engine>(*data_, settings);
    engine_->CheckData();
    StepDone("data checked");
  } catch (const platform::DataError& e) {
    err << "toyfactory: bad data: " << e.what() << '\n';
    return 3;
  }

  const std::string first = cl_.scene.empty() ? data_->Game().boot : cl_.scene;
  if (!data_->FindScene(first)) {
    err << "toyfactory: no scene named \"" << first << "\" in " << cl_.dataDir << "/scenes\n";
    return 2;
  }
  if (!cl_.headless) {
    platform::DisplayOptions options;
    options.title = wiring_.windowTitle;
    options.messagePrefix = wiring_.messagePrefix;
    options.dataDir = cl_.dataDir;
    options.vsync = !cl_.frames;
    display_ = WindowRunner::Open(wiring_.openWindow, options, err);
    if (display_) StepDone("window open");
  }
  if (display_) {
    // The device's sound and feel come with its window; a headless run only traces them.
    if (wiring_.openAudio) platform::Audio::Install(wiring_.openAudio(err));
    if (wiring_.openHaptics) platform::Haptics::Install(wiring_.openHaptics());
    devicesInstalled_ = true;
    StepDone("audio");
  }
  if (!cl_.headless && !display_ && !cl_.screenshotFile.empty())
    err << "toyfactory: no window to draw in (no display, or a build without window back end); "
           "running headless\n";

  platform::RunStartupHooks(*engine_, wiring_.startupHooks);
  engine_->Start(first);
  StepDone("started");
  if (cl_.autoplay) autoplayer_ = MakeAutoplayer(*engine_, wiring_.players);
  if (display_) {
    WindowRunSettings window;
    window.frames = cl_.frames;
    if (!cl_.inputFile.empty() || cl_.autoplay || !cl_.screenshotFile.empty() || fixedSteps_)
      window.fixedDt = cl_.dt;
    window.screenshotFile = cl_.screenshotFile;
    window.screenshotFrame = cl_.screenshotFile.empty() ? -1 : cl_.screenshotFrame;
    window.frameTimeReport = cl_.frames.has_value();
    window_ = std::make_unique<WindowRunner>(*display_, window);
    if (!window_->Begin(*engine_, input_.Events(), autoplayer_.get(), frame_, err)) return End();
    return std::nullopt;
  }

  cursor_ = InputCursor(input_.Events());
  limit_ = cl_.frames;
  if (!limit_ && !cursor_.HasQuit() && !autoplayer_) limit_ = kUnboundedHeadlessFrames;
  capped_ = !limit_;
  if (capped_) limit_ = kLongestRun;
  if (cl_.stats) stats_.emplace(cl_.dt, engine_->LiveObjectCount());
  if (limit_ && frame_ >= *limit_) return End();
  return std::nullopt;
}

bool Runner::Step(bool draw) {
  return window_ ? window_->Step(draw) : HeadlessStep();
}

bool Runner::HeadlessStep() {
  platform::Engine& engine = *engine_;
  const long f = frame_ + 1;
  frame_ = f;
  if (stats_) stats_->FrameBegins();
  const bool quit = cursor_.Deliver(f, engine);
  if (autoplayer_) autoplayer_->BeforeFrame(engine, f);
  if (stats_) stats_->EngineFrameBegins();
  engine.RunFrame(cl_.dt);
  if (stats_) {
    stats_->EngineFrameEnds();
    stats_->FrameEnds(f, engine.LastSceneLoadFrame(), engine.LiveObjectCount());
  }
  if (quit || (autoplayer_ && autoplayer_->IsDone() && !cl_.frames)) return false;
  if (frame_ < *limit_) return true;
  if (capped_)
    platform::Log::Error("The run stopped at frame " + std::to_string(frame_) +
                         ", the most a run without --frames takes; " +
                         (autoplayer_ ? "the autoplayer had not played every level through"
                                      : "the input's quit line comes later"));
  return false;
}

int Runner::End() {
  out_->flush();
  if (window_) return window_->End();
  if (stats_) *err_ << stats_->Line(frame_) << '\n';
  return 0;
}

int Run(const std::vector<std::string>& args, const Wiring& wiring, std::ostream& out,
        std::ostream& err) {
  Runner runner(out, err, wiring);
  if (const std::optional<int> code = runner.Begin(args)) return *code;
  while (runner.Step()) {
  }
  return runner.End();
}

}  // namespace app
