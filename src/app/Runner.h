#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Wiring.h"
#include "platform/base/RunContext.h"

namespace platform {
class DataCatalog;
class DataError;
class Display;
class Engine;
}  // namespace platform

namespace app {

class Autoplayer;
class CheckCache;
class CheckInParts;
class DataWatcher;
class DisplayRunner;
class Recorder;
class StopOnSignal;

// One run of toyfactory, split into Begin, Step and End so that a host owning the frame loop
// (a browser's frame callback, which must return every frame) drives the same steps as Run.
// The trace and log go to `out`, complaints to `err`; both must outlive the runner. The run's
// context (its random stream, sinks, resources, save and devices) is the runner's own and current
// on its thread while the runner lives.
class Runner {
 public:
  Runner(std::ostream& out, std::ostream& err, Wiring wiring);
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // Reads the command line, loads and checks the data, opens the window and starts the first
  // scene. Returns the exit code when the run ends before its first frame (help, bad command
  // line or input file, bad data, a screenshot of frame 0), nothing when frames are to run.
  std::optional<int> Begin(const std::vector<std::string>& args);
  // One frame; `draw` as DisplayRunner::Step. False when the run is over.
  bool Step(bool draw = true);
  // After the last step: the stats line; returns the exit code.
  int End();

  // Told as each start-up step is done ("data loaded", "data checked", "window open",
  // "started"), for a host that measures where the start-up time goes.
  void OnStartupStep(std::function<void(const char* step)> listener) {
    onStep_ = std::move(listener);
  }

  // Before Begin: every window frame steps at --dt whatever the clock says, as a scripted run
  // does (a host stepping frames by hand, for a trace to compare).
  void StepAtFixedTime() { fixedSteps_ = true; }

  // Before Begin: the data is checked after the first frame instead of before it, a part (a
  // scene or a template) at each call of CheckMoreData, so that a host's first frame waits for
  // no check (the page). Data an unchecked scene load finds bad ends the run as a bad check does.
  void SpreadDataCheck() { spreadCheck_ = true; }
  // Checks the next part of a spread check; false once the data has an error, which ends the
  // run (the error is told as a bad check tells it; End returns 3).
  bool CheckMoreData();
  bool DataCheckPending() const { return check_ != nullptr; }

  // `--watch`: reads the data directory again. Sound data replaces the running game, which starts
  // again from its first scene with the save as it is on disk. Data with errors leaves the game
  // running as it was; every error goes to the log and the first to the window, each naming the
  // file, the JSON path and the reason. True when the new data runs.
  bool ReloadData();
  // What the window shows over the game while the data on disk has errors; empty when none.
  const std::string& DataNotice() const { return notice_; }

  // The UI layout of the running game as UiLayoutReport gives it; empty before Begin.
  std::string UiLayout() const;
  long Frame() const { return frame_; }
  bool HasWindow() const { return windowOpen_; }

 private:
  // The steps of Begin, in order; each returns the exit code of a run that ends in it.
  std::optional<int> ParseCommandLine(const std::vector<std::string>& args);
  // --replay FILE: the recording's own command line with the save it began with in a fresh
  // folder, then the other words given. Throws std::invalid_argument.
  std::vector<std::string> ReplayArgs(const std::vector<std::string>& args);
  // --check and --schema, which run no frames.
  std::optional<int> RunTool();
  // A window run's back ends, when they are a module: one that does not load ends the run.
  std::optional<int> LoadBackends();
  // Where the back ends' lines go: the error stream, each led by the message prefix.
  platform::BackendLog LogForBackends();
  // The trace and log sinks, the save folder and the running platform.
  void InstallSinks();
  // Seeds the run's random stream and installs the data's resources, as a fresh game starts.
  std::unique_ptr<platform::Engine> MakeEngine();
  // The data, checked, and the engine on it.
  std::optional<int> Load();
  // Builds every scene to check the data (a start of data this build found sound before skips
  // it, app/CheckCache.h) and records data found sound; throws the first DataError.
  void CheckData(const CheckCache& checks);
  // --record's file, opened before the game can read or write its save.
  std::optional<int> OpenRecording();
  // The window with its sound and feel (the headless display when there is none), then the
  // start-up hooks; a screenshot without a window ends the run.
  std::optional<int> Wire();
  // The first scene, then the autoplayer that plays it.
  void Start();
  // The frame loop over the display, before its first frame.
  std::optional<int> BeginLoop();
  // A run that meets bad data: the error told, exit code 3.
  int BadData(const platform::DataError& e);
  void StepDone(const char* step) {
    if (onStep_) onStep_(step);
  }

  // First, so that it outlives everything of the run that may reach it.
  platform::RunContext context_;
  platform::RunContext::Scope current_{context_};
  std::function<void(const char*)> onStep_;
  std::ostream* out_;
  Wiring wiring_;
  bool devicesInstalled_ = false;
  std::ostream* err_;
  CommandLine cl_;
  InputScript input_;
  std::string firstScene_;
  long frame_ = 0;
  bool fixedSteps_ = false;
  bool spreadCheck_ = false;
  bool badData_ = false;
  std::unique_ptr<CheckInParts> check_;
  std::unique_ptr<platform::DataCatalog> data_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::Display> display_;
  bool windowOpen_ = false;
  std::unique_ptr<StopOnSignal> stopOnSignal_;
  // --replay's save folder, made for the run and removed with it.
  std::string replaySaves_;
  std::unique_ptr<Autoplayer> autoplayer_;
  std::unique_ptr<Recorder> recorder_;
  std::unique_ptr<DataWatcher> watcher_;
  std::string notice_;
  std::unique_ptr<DisplayRunner> loop_;
};

// Runs toyfactory with these arguments; returns the exit code (0 done, 2 bad command line or
// input file, 3 bad data). The trace and log go to `out`, complaints to `err`.
int Run(const std::vector<std::string>& args, const Wiring& wiring, std::ostream& out,
        std::ostream& err);

}  // namespace app
