#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/Autoplayer.h"
#include "app/Check.h"
#include "app/CheckCache.h"
#include "app/CommandLine.h"
#include "app/DataWatcher.h"
#include "app/DisplayRunner.h"
#include "app/InputScript.h"
#include "app/Recorder.h"
#include "app/StopOnSignal.h"
#include "app/UiLayoutReport.h"
#include "platform/base/Files.h"
#include "platform/base/LeftToProcessEnd.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/RuntimePlatform.h"
#include "platform/core/Startup.h"
#include "platform/data/DataCatalog.h"
#include "platform/device/Audio.h"
#include "platform/device/Haptics.h"
#include "platform/device/HeadlessDisplay.h"

namespace app {

namespace {
// A headless run with nothing to end it would never stop; give it a minute of game time.
constexpr long kUnboundedHeadlessFrames = 3600;
}  // namespace

Runner::Runner(std::ostream& out, std::ostream& err, Wiring wiring)
    : out_(&out), wiring_(std::move(wiring)), err_(&err) {}

Runner::~Runner() {
  // The game goes before the trace sink it may still write to.
  loop_.reset();
  autoplayer_.reset();
  if (devicesInstalled_) {
    platform::Audio::Install(nullptr);
    platform::Haptics::Install(nullptr);
  }
  display_.reset();
  engine_.reset();
  platform::Resources::Install(nullptr);
  if (wiring_.processEndsWithRun)
    platform::LeaveToProcessEnd(std::move(data_));
  else
    data_.reset();
  if (!replaySaves_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(replaySaves_, ignored);
  }
}

std::vector<std::string> Runner::ReplayArgs(const std::vector<std::string>& args) {
  const std::string& file = cl_.replayFile;
  std::string text;
  try {
    text = platform::Files::ReadRegularFile(file);
  } catch (const std::runtime_error& e) {
    throw std::invalid_argument(file + ": cannot be read: " + e.what());
  }
  const RecordedRun run = ReadRecordingHeader(text, file);
  try {
    replaySaves_ = platform::Files::MakeTemporaryDirectory("toyfactory-replay-");
    for (const auto& [name, saved] : run.saves) {
      const std::string path = platform::Files::Join(replaySaves_, name);
      platform::Files::CreateDirectories(std::filesystem::path(path).parent_path().string());
      platform::Files::WriteAllTextAtomic(path, saved);
    }
  } catch (const std::runtime_error& e) {
    throw std::invalid_argument(file + ": its save cannot be laid out: " + e.what());
  }
  std::vector<std::string> replay;
  for (std::size_t i = 0; i < run.args.size(); ++i) {
    const std::string& word = run.args[i];
    replay.push_back(word == "SAVE" ? replaySaves_ : word);
    // The recording as it is now, wherever it was written.
    if (word == "--input" && i + 1 < run.args.size()) {
      replay.push_back(file);
      ++i;
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--replay") {
      ++i;
      continue;
    }
    replay.push_back(args[i]);
  }
  return replay;
}

std::optional<int> Runner::Begin(const std::vector<std::string>& args) {
  // Each step returns the exit code of a run that ends in it.
  if (std::optional<int> code = ParseCommandLine(args)) return code;
  if (std::optional<int> code = RunTool()) return code;
  if (std::optional<int> code = LoadBackends()) return code;
  InstallSinks();
  if (std::optional<int> code = Load()) return code;
  if (std::optional<int> code = OpenRecording()) return code;
  if (std::optional<int> code = Wire()) return code;
  try {
    Start();
  } catch (const platform::DataError& e) {
    // Only data not yet checked gets here (a spread check).
    return BadData(e);
  }
  return BeginLoop();
}

std::optional<int> Runner::ParseCommandLine(const std::vector<std::string>& args) {
  try {
    cl_ = CommandLine::Parse(args);
    if (!cl_.replayFile.empty()) cl_ = CommandLine::Parse(ReplayArgs(args));
    if (cl_.help) {
      *out_ << CommandLine::Usage();
      return 0;
    }
    if (!cl_.inputFile.empty()) input_ = InputScript::Load(cl_.inputFile);
  } catch (const std::invalid_argument& e) {
    *err_ << wiring_.messagePrefix << e.what() << '\n' << CommandLine::Usage();
    return 2;
  }
  return std::nullopt;
}

std::optional<int> Runner::RunTool() {
  if (cl_.check) return RunCheck(cl_.dataDir, *out_);
  if (!cl_.simulate && !cl_.schema) return std::nullopt;
  const char* tool = cl_.simulate ? "--simulate" : "--schema";
  if (cl_.simulate ? !wiring_.simulate : !wiring_.schema) {
    *err_ << wiring_.messagePrefix << tool << " is not in this build\n";
    return 2;
  }
  if (cl_.simulate) return wiring_.simulate(cl_, wiring_, *out_, *err_);
  *out_ << wiring_.schema(wiring_.windowTitle + " data directory") << '\n';
  return 0;
}

std::optional<int> Runner::LoadBackends() {
  // A headless run does not need the module, and an empty loadBackends means there is nothing to
  // load; both go on as a success.
  if (cl_.headless || !wiring_.loadBackends) return std::nullopt;
  try {
    wiring_.loadBackends();
  } catch (const std::runtime_error& e) {
    *err_ << wiring_.messagePrefix << e.what() << '\n';
    return 1;
  }
  return std::nullopt;
}

void Runner::InstallSinks() {
  // A window run's log is read as it comes (followed with tail -f beside --watch): each line
  // goes out whole at once. A headless run's trace is read at its end.
  const bool lineBuffered = !cl_.headless;
  platform::Trace::Install(
      [this, lineBuffered](std::string_view kind, std::string_view text) {
        std::ostream& o = *out_;
        o << frame_ << ' ' << kind;
        if (!text.empty()) o << ' ' << text;
        o << '\n';
        if (lineBuffered) o.flush();
      },
      cl_.trace);
  platform::Log::SetSink([](platform::Log::Level level, std::string_view text) {
    platform::Trace::Line(level == platform::Log::Level::Error ? "error" : "log", text);
  });
  platform::Files::SetPersistentDataPath(cl_.saveDir);
  platform::Runtime::SetPlatform(cl_.platform);
}

std::unique_ptr<platform::Engine> Runner::MakeEngine() {
  platform::Random::Seed(cl_.seed);
  platform::Resources::Install(&data_->Assets());
  return std::make_unique<platform::Engine>(*data_);
}

std::optional<int> Runner::Load() {
  try {
    // Keyed before the data is read and again after, so that data changed meanwhile is not
    // taken as checked.
    const CheckCache checks(wiring_.checkCacheDir, cl_.dataDir);
    bool known = checks.Holds();
    data_ = known ? platform::DataCatalog::LoadKnownSound(cl_.dataDir)
                  : platform::DataCatalog::Load(cl_.dataDir);
    if (known && !checks.Unchanged()) {
      known = false;
      data_ = platform::DataCatalog::Load(cl_.dataDir);
    }
    StepDone("data loaded");
    engine_ = MakeEngine();
    if (!known && spreadCheck_) {
      check_ = std::make_unique<CheckInParts>(*data_);
    } else {
      if (!known) CheckData(checks);
      StepDone("data checked");
    }
  } catch (const platform::DataError& e) {
    return BadData(e);
  }

  firstScene_ = cl_.scene.empty() ? data_->Game().boot : cl_.scene;
  if (!data_->HasScene(firstScene_)) {
    *err_ << wiring_.messagePrefix << "no scene named \"" << firstScene_ << "\" in " << cl_.dataDir
          << "/scenes\n";
    return 2;
  }
  return std::nullopt;
}

void Runner::CheckData(const CheckCache& checks) {
  engine_->CheckData();
  checks.RecordSound();
}

std::optional<int> Runner::OpenRecording() {
  if (cl_.recordFile.empty()) return std::nullopt;
  try {
    recorder_ = std::make_unique<Recorder>(cl_.recordFile, cl_);
  } catch (const std::runtime_error& e) {
    *err_ << wiring_.messagePrefix << e.what() << '\n';
    return 1;
  }
  // A recording ended from outside (a window run has no other end but closing) still gets its
  // quit line, so it replays as long as the run went.
  stopOnSignal_ = std::make_unique<StopOnSignal>();
  return std::nullopt;
}

platform::BackendLog Runner::LogForBackends() {
  return [this](std::string_view line) { *err_ << wiring_.messagePrefix << line << '\n'; };
}

std::optional<int> Runner::Wire() {
  if (!cl_.headless) {
    platform::DisplayOptions options;
    options.title = wiring_.windowTitle;
    options.log = LogForBackends();
    options.dataDir = cl_.dataDir;
    options.vsync = !cl_.frames;
    display_ = DisplayRunner::Open(wiring_.openWindow, options);
    windowOpen_ = display_ != nullptr;
    if (windowOpen_) StepDone("window open");
  }
  if (windowOpen_) {
    // The device's sound and feel come with its window; a headless run only traces them.
    if (wiring_.openAudio) platform::Audio::Install(wiring_.openAudio(LogForBackends()));
    if (wiring_.openHaptics) platform::Haptics::Install(wiring_.openHaptics());
    devicesInstalled_ = true;
    StepDone("audio");
  }
  if (!windowOpen_) {
    // A picture is drawn by the window's renderer alone; a run without one would take none and
    // say nothing.
    if (!cl_.screenshots.empty()) {
      *err_ << wiring_.messagePrefix
            << "--screenshot needs a window to draw in (no display, or a build "
               "without window back end); no picture was taken\n";
      return 2;
    }
    display_ =
        std::make_unique<platform::HeadlessDisplay>(platform::HeadlessDisplay::Lists::Unseen);
  }
  platform::RunStartupHooks(*engine_, wiring_.startupHooks);
  return std::nullopt;
}

int Runner::BadData(const platform::DataError& e) {
  *err_ << wiring_.messagePrefix << "bad data: " << e.what() << '\n';
  check_.reset();
  badData_ = true;
  return 3;
}

bool Runner::CheckMoreData() {
  if (badData_) return false;
  if (!check_) return true;
  try {
    check_->Next();
  } catch (const platform::DataError& e) {
    BadData(e);
    return false;
  }
  if (check_->Done()) {
    check_.reset();
    StepDone("data checked");
  }
  return true;
}

void Runner::Start() {
  // ReloadData calls this as well, so a start-up listener hears "started" again after a reload.
  engine_->Start(firstScene_);
  StepDone("started");
  if (cl_.autoplay) autoplayer_ = MakeAutoplayer(*engine_, wiring_.players);
}

std::optional<int> Runner::BeginLoop() {
  DisplayRunSettings settings;
  settings.messagePrefix = wiring_.messagePrefix;
  settings.frames = cl_.frames;
  settings.recorder = recorder_.get();
  if (windowOpen_) {
    // A person's recorded run keeps the clock's pace, as any run they play does; the recording
    // holds its frame times.
    if (!cl_.inputFile.empty() || cl_.autoplay || !cl_.screenshots.empty() || fixedSteps_)
      settings.fixedDt = cl_.dt;
    settings.screenshots = cl_.screenshots;
    settings.frameTimeReport = cl_.frames.has_value();
  } else {
    settings.fixedDt = cl_.dt;
    settings.framesWhenUnbounded = kUnboundedHeadlessFrames;
    if (cl_.watch)
      *err_ << wiring_.messagePrefix
            << "no window to show the data in (no display, or a build without window "
               "back end); --watch is off\n";
  }
  settings.stats = cl_.stats;
  loop_ = std::make_unique<DisplayRunner>(*display_, settings);
  if (!loop_->Begin(*engine_, input_.Events(), autoplayer_.get(), frame_, *err_)) return End();
  if (cl_.watch && windowOpen_)
    watcher_ = std::make_unique<DataWatcher>(
        cl_.dataDir, display_->Now(),
        [this](const std::string& relative) { return data_->Uses(relative); });
  return std::nullopt;
}

bool Runner::Step(bool draw) {
  if (badData_ || (stopOnSignal_ && StopOnSignal::Requested())) return false;
  if (watcher_ && watcher_->ShouldReload(display_->Now()) && ReloadData())
    watcher_->TakeAsRunning();
  try {
    return loop_->Step(draw);
  } catch (const platform::DataError& e) {
    // Only data not yet checked gets here (a spread check).
    BadData(e);
    return false;
  }
}

bool Runner::ReloadData() {
  CheckedData checked = CheckDataDirectory(cl_.dataDir);
  // The check knows the boot scene; the one the command line named is the runner's to look for.
  if (checked.errors.empty() && !cl_.scene.empty() && !checked.data->FindScene(cl_.scene))
    checked.errors.emplace_back(platform::Files::Join(cl_.dataDir, "scenes"), "",
                                "no scene named \"" + cl_.scene + "\" to start again from");
  if (!checked.errors.empty()) {
    for (const platform::DataError& e : checked.errors)
      platform::Log::Error(std::string("Data not reloaded, the last good data goes on: ") +
                           e.what());
    const platform::DataError& e = checked.errors.front();
    notice_ = "Data error: the last good data goes on running\n" + e.File() + "\n" +
              (e.Path().empty() ? "/" : e.Path()) + "\n" + e.Reason();
    if (const std::size_t more = checked.errors.size() - 1)
      notice_ += "\nand " + std::to_string(more) + (more == 1 ? " more error" : " more errors") +
                 " in the log";
    if (loop_) loop_->ShowNotice(notice_);
    return false;
  }

  // The save stays on disk as it is, so the fresh game resumes where the player was.
  notice_.clear();
  if (loop_) loop_->ShowNotice("");
  if (display_) display_->ForgetImages();
  autoplayer_.reset();
  engine_.reset();
  data_ = std::move(checked.data);
  firstScene_ = cl_.scene.empty() ? data_->Game().boot : cl_.scene;
  engine_ = MakeEngine();
  platform::Log::Info("Data reloaded from " + cl_.dataDir + "; " + firstScene_ + " starts again");
  if (recorder_)
    recorder_->Note(frame_, "the data was reloaded: a replay runs the data as it is then");
  platform::RunStartupHooks(*engine_, wiring_.startupHooks);
  Start();
  if (loop_) loop_->Restart(*engine_, autoplayer_.get());
  return true;
}

std::string Runner::UiLayout() const {
  if (!engine_) return {};
  return UiLayoutReport(*engine_, display_ ? display_->TextFont() : nullptr);
}

int Runner::End() {
  // A run over before its spread check was done still says whether its data was sound.
  while (check_ && CheckMoreData()) {
  }
  out_->flush();
  int code = loop_->End();
  if (badData_) code = 3;
  if (recorder_) {
    recorder_->Finish(frame_);
    if (!recorder_->Written()) {
      *err_ << wiring_.messagePrefix << recorder_->Complaint() << '\n';
      if (code == 0) code = 1;
    }
  }
  return code;
}

int Run(const std::vector<std::string>& args, const Wiring& wiring, std::ostream& out,
        std::ostream& err) {
  Runner runner(out, err, wiring);
  // A code from Begin is final and End is not called again: BeginLoop has already gone through it
  // if the run got that far.
  if (const std::optional<int> code = runner.Begin(args)) return *code;
  while (runner.Step()) {
  }
  return runner.End();
}

}  // namespace app
