#include "app/Runner.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Autoplayer.h"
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

namespace app {

namespace {
// A run with nothing to end it would never stop; give it a minute of game time.
constexpr long kUnboundedHeadlessFrames = 3600;
}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  CommandLine cl;
  InputScript input;
  try {
    cl = CommandLine::Parse(args);
    if (cl.help) {
      out << CommandLine::Usage();
      return 0;
    }
    if (!cl.inputFile.empty()) input = InputScript::Load(cl.inputFile);
  } catch (const std::invalid_argument& e) {
    err << "toyfactory: " << e.what() << '\n' << CommandLine::Usage();
    return 2;
  }

  long frame = 0;
  platform::Trace::Install(
      [&out, &frame](std::string_view kind, std::string_view text) {
        out << frame << ' ' << kind;
        if (!text.empty()) out << ' ' << text;
        out << '\n';
      },
      cl.trace);
  platform::Log::SetSink([](platform::Log::Level level, std::string_view text) {
    platform::Trace::Line(level == platform::Log::Level::Error ? "error" : "log", text);
  });
  struct Uninstall {
    ~Uninstall() {
      platform::Trace::Install(nullptr, false);
      platform::Log::SetSink(nullptr);
    }
  } uninstall;

  platform::Files::SetPersistentDataPath(cl.saveDir);
  platform::Runtime::SetPlatform(cl.platform);

  std::unique_ptr<platform::DataCatalog> data;
  std::optional<platform::Engine> engine;
  try {
    data = platform::DataCatalog::Load(cl.dataDir);
    platform::EngineSettings settings;
    settings.seed = cl.seed;
    engine.emplace(*data, settings);
    engine->CheckData();
  } catch (const platform::DataError& e) {
    err << "toyfactory: bad data: " << e.what() << '\n';
    return 3;
  }

  const std::string first = cl.scene.empty() ? data->Game().boot : cl.scene;
  if (!data->FindScene(first)) {
    err << "toyfactory: no scene named \"" << first << "\" in " << cl.dataDir << "/scenes\n";
    return 2;
  }
  std::unique_ptr<platform::Display> display;
  if (!cl.headless) {
    platform::DisplayOptions options;
    options.dataDir = cl.dataDir;
    options.vsync = !cl.frames;
    display = WindowRunner::Open(options, err);
  }
  if (!cl.headless && !display && !cl.screenshotFile.empty())
    err << "toyfactory: no window to draw in (no display, or a build without window back end); "
           "running headless\n";

  platform::StartupHooks::RunAll();
  engine->Start(first);
  std::unique_ptr<Autoplayer> autoplayer;
  if (cl.autoplay) autoplayer = MakeAutoplayer(*engine);
  if (display) {
    WindowRunSettings window;
    window.frames = cl.frames;
    if (!cl.inputFile.empty() || cl.autoplay || !cl.screenshotFile.empty()) window.fixedDt = cl.dt;
    window.screenshotFile = cl.screenshotFile;
    window.screenshotFrame = cl.screenshotFile.empty() ? -1 : cl.screenshotFrame;
    window.frameTimeReport = cl.frames.has_value();
    const int code =
        WindowRunner(*display, window).Run(*engine, input.Events(), autoplayer.get(), frame, err);
    out.flush();
    return code;
  }

  bool hasQuit = false;
  for (const auto& e : input.Events()) hasQuit = hasQuit || e.kind == InputEvent::Kind::Quit;
  std::optional<long> limit = cl.frames;
  if (!limit && !hasQuit && !autoplayer) limit = kUnboundedHeadlessFrames;

  std::size_t next = 0;
  const auto& events = input.Events();
  std::size_t peakObjects = engine->LiveObjectCount();
  double firstFrameMs = 0;
  auto loopStarted = std::chrono::steady_clock::now();
  while (!limit || frame < *limit) {
    const long f = frame + 1;
    frame = f;
    bool quit = false;
    for (; next < events.size() && events[next].frame == f; ++next) {
      const InputEvent& e = events[next];
      if (e.kind == InputEvent::Kind::Quit)
        quit = true;
      else if (e.kind == InputEvent::Kind::Focus)
        engine->QueueFocus(e.focused);
      else
        engine->QueuePointer(e.pointer);
    }
    if (autoplayer) autoplayer->BeforeFrame(*engine, f);
    engine->RunFrame(cl.dt);
    if (cl.stats) {
      peakObjects = std::max(peakObjects, engine->LiveObjectCount());
      if (f == 1) {
        const auto now = std::chrono::steady_clock::now();
        firstFrameMs = std::chrono::duration<double, std::milli>(now - started).count();
        loopStarted = now;
      }
    }
    if (quit || (autoplayer && autoplayer->IsDone() && !cl.frames)) break;
  }
  out.flush();
  if (cl.stats) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStarted).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    err << "stats: frames " << frame << ", frames per second "
        << (seconds > 0 ? static_cast<double>(frame - 1) / seconds : 0.0) << ", peak live objects "
        << peakObjects << ", peak resident memory " << usage.ru_maxrss / 1024.0
        << " MB, start to first frame " << firstFrameMs << " ms\n";
  }
  return 0;
}

}  // namespace app
