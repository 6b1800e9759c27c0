#include "app/Runner.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Autoplayer.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "platform/DataCatalog.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/RuntimePlatform.h"
#include "platform/Startup.h"
#include "platform/Trace.h"

namespace app {

namespace {
// A run with nothing to end it would never stop; give it a minute of game time.
constexpr long kUnboundedHeadlessFrames = 3600;
}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
  if (!cl.headless && !cl.screenshotFile.empty())
    err << "toyfactory: this build has no window back end; running headless\n";

  platform::StartupHooks::RunAll();
  engine->Start(first);
  std::unique_ptr<Autoplayer> autoplayer;
  if (cl.autoplay) autoplayer = MakeAutoplayer(*engine);

  bool hasQuit = false;
  for (const auto& e : input.Events()) hasQuit = hasQuit || e.kind == InputEvent::Kind::Quit;
  std::optional<long> limit = cl.frames;
  if (!limit && !hasQuit && !autoplayer) limit = kUnboundedHeadlessFrames;

  std::size_t next = 0;
  const auto& events = input.Events();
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
    if (quit || (autoplayer && autoplayer->IsDone() && !cl.frames)) break;
  }
  out.flush();
  return 0;
}

}  // namespace app
