#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "platform/core/Startup.h"
#include "platform/device/Audio.h"
#include "platform/device/Display.h"
#include "platform/device/Haptics.h"

namespace app {

struct CommandLine;

// Everything a run of the game is wired to, listed in one place (Wiring.cpp) in the order it is
// set up. Component and asset types are not here: they register beside their classes.
struct Wiring {
  // What the window shows and how the app's lines to stderr begin.
  std::string windowTitle;
  std::string messagePrefix;
  // Run in this order after the data is checked, before the first scene loads.
  std::vector<platform::StartupHook> startupHooks;
  // Loads the code of the three below before a window run opens them (the window module);
  // throws std::runtime_error, one line naming the file and why it did not load. Empty when
  // they are built in.
  std::function<void()> loadBackends;
  // Opens a window; empty in a build without a window back end. Throws std::runtime_error
  // saying why no window opens.
  std::function<std::unique_ptr<platform::Display>(const platform::DisplayOptions&)> openWindow;
  // Opened beside a window and closed with it, its lines to `log`; empty, or nullptr from it:
  // only the trace hears.
  std::function<std::unique_ptr<platform::AudioOutput>(const platform::BackendLog& log)> openAudio;
  std::function<std::unique_ptr<platform::HapticsOutput>()> openHaptics;
  // The autoplayer's players, asked in this order before each frame.
  std::vector<PlayerFactory> players;
  // The binary's own two: where the records of sound data checks are kept (app/CheckCache.h;
  // empty: none, every start checks), and that the process ends with the run, so the data it
  // loaded is left to the process's end, not freed piece by piece as the run ends.
  std::string checkCacheDir;
  bool processEndsWithRun = false;
  // The command line's tools that run no game, `--simulate` (returns its exit code) and
  // `--schema` (the data format's schema as JSON text, titled). Empty in a build without them:
  // the page, which no command line asks for them, leaves their code out.
  std::function<int(const CommandLine&, const Wiring&, std::ostream& out, std::ostream& err)>
      simulate;
  std::function<std::string(const std::string& title)> schema;
};

// The process's own set-up, at the top of every program's main before anything of a run exists:
// the physics library's allocations go to the block pool, and engines make their physics worlds.
void SetUpProcess();

// The game's wiring. The binary's copy has the window back ends when they were built (a module
// beside it; the page's built in); the copy the tests and benchmarks link has none.
Wiring GameWiring();

}  // namespace app
