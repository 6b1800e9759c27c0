#pragma once

// Shared helpers for the tests: temporary directories, small data directories, an engine that
// runs frames on one, captured trace and log lines, a lifecycle probe, and running the binary.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Handle.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Pointer.h"

namespace platform {
class DataCatalog;
class SceneObject;
}  // namespace platform

namespace testsupport {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(TempDir&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }
  // Writes `text` to `relative` below the directory, creating folders; returns the full path.
  std::string Write(const std::string& relative, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

// A small data directory, written file by file. Texts are written as given, so a case may
// hold broken JSON on purpose. Copies share one directory, removed with the last of them.
class DataDir {
 public:
  // {"objects": <objectsJson>} as scenes/<name>.json.
  DataDir& Scene(const std::string& name, std::string_view objectsJson);
  // assets/<file>.json.
  DataDir& Assets(const std::string& file, std::string_view json);
  // {"object": <objectJson>} as templates/<name>.json.
  DataDir& Template(const std::string& name, std::string_view objectJson);
  DataDir& Game(std::string_view json) { return Raw("game.json", json); }
  DataDir& Raw(const std::string& relative, std::string_view text);

  std::string Path() const { return dir_->String(); }
  // The full path of a file below the directory, as messages name it.
  std::string FileAt(const std::string& relative) const {
    return (dir_->Path() / relative).string();
  }

 private:
  std::shared_ptr<TempDir> dir_ = std::make_shared<TempDir>();
};

// Every trace and log line while it lives, as the binary writes them: "<frame> <kind> <text>".
class TraceCapture {
 public:
  explicit TraceCapture(bool traceEnabled = true);
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  void SetFrameSource(std::function<long()> frame) { frame_ = std::move(frame); }
  // Points the thread's trace and log at this capture again: another made since took them.
  void Install();
  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines of one kind ("log", "error", "scene"...), as "<frame> <text>".
  std::vector<std::string> Lines(std::string_view kind) const;
  void Clear() { lines_.clear(); }

 private:
  void Add(std::string_view kind, std::string_view text);

  bool traceEnabled_;
  std::function<long()> frame_;
  std::vector<std::string> lines_;
};

// A data directory loaded into an engine that has run frame 0 with `firstScene`.
class TestEngine {
 public:
  explicit TestEngine(const DataDir& data, std::string_view firstScene = "Boot", bool trace = true,
                      platform::EngineSettings settings = {});
  ~TestEngine();

  platform::Engine& Get() { return *engine_; }
  platform::Engine* operator->() { return engine_.get(); }
  TraceCapture& Capture() { return capture_; }
  // Log lines so far, "<frame> <text>"; errors likewise.
  std::vector<std::string> Logs() const { return capture_.Lines("log"); }
  std::vector<std::string> Errors() const { return capture_.Lines("error"); }

  void RunFrames(int count, float dt = 1.0f / 60.0f);
  // The object at that path in the first loaded scene that has one; fails the test otherwise.
  platform::SceneObject& Object(std::string_view path) const;

 private:
  TraceCapture capture_;
  std::unique_ptr<platform::DataCatalog> catalog_;
  std::unique_ptr<platform::Engine> engine_;
};

// Logs each lifecycle call as "<label> <call>" ("A create", "A first", "A frame"...), and may
// hide or show an object or throw in its creation call, or hide one when enabled. Registered as
// "TestProbe".
class TestProbe : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<TestProbe>& t);

  const std::string& Label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }
  void Poke() { Say("poke"); }
  void PokeWith(int value);
  void Greet(TestProbe* other) { Say("greets " + other->Label()); }
  // Reads its `target` setting, which throws when the reference is unset.
  void UseTarget();
  void Fail();

 protected:
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override { Say("disable"); }
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override { Say("destroy"); }
  void OnFocusChanged(bool focused) override;
  void Say(std::string_view call) const;
  template <class T>
  static void DescribeProbe(platform::TypeBuilder<T>& t);

 private:
  std::string label_ = "probe";
  bool logFrames_ = true;
  std::string throwIn_;  // "create", "first" or "frame"
  platform::Handle<platform::SceneObject> hideOnCreate_;
  platform::Handle<platform::SceneObject> showOnCreate_;
  platform::Handle<platform::SceneObject> hideOnEnable_;
  platform::Handle<platform::SceneObject> target_;
};

// A probe that takes pointer events: "<label> down <pointer>", "<label> up <pointer>".
// Registered as "TestPointerProbe".
class TestPointerProbe : public TestProbe, public platform::IPointerHandler {
 public:
  static void Describe(platform::TypeBuilder<TestPointerProbe>& t);
  void OnPointerDown(const platform::PointerEvent& event) override;
  void OnPointerUp(const platform::PointerEvent& event) override;
};

using Lines = std::vector<std::string>;

// Whether `lines` holds every one of `wanted`, in that order, with others between them.
testing::AssertionResult HasInOrder(const Lines& lines, const Lines& wanted);

// Root reads and writes every file whatever its permissions, and the cases of unreadable files
// need them to hold. While one of these lives, the calling thread is held to them as any user
// is: root's power to pass over them is put out of effect, and given back when it goes. False
// where that cannot be done.
class FilePermissionsHold {
 public:
  FilePermissionsHold();
  ~FilePermissionsHold();
  FilePermissionsHold(const FilePermissionsHold&) = delete;
  FilePermissionsHold& operator=(const FilePermissionsHold&) = delete;

  explicit operator bool() const { return holds_; }

 private:
  bool holds_ = false;
  bool dropped_ = false;
};

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the toyfactory binary with these arguments (no shell) and collects what it wrote.
ProcessResult RunToyfactory(const std::vector<std::string>& args);
// The same, under file permissions as any user has them: where the tests run as root (CI does),
// the binary runs without root's power to read and write past them. Where that cannot be, the
// result's exit code is -1 and its error says why.
ProcessResult RunToyfactoryUnderFilePermissions(const std::vector<std::string>& args);
// Runs a program found on PATH (argv[0]) with its arguments, no shell.
ProcessResult RunProgram(const std::vector<std::string>& argv);

// A case's label as a test name: each run of other characters than letters and digits becomes
// one '_'. Without a name (and a PrintTo for the parameter) gtest shows the parameter's bytes,
// pointers among them, so a case would be named differently from one build to the next.
std::string CaseName(std::string_view label);

// Names the cases of a parameterised suite by one text member of the parameter.
template <auto Member>
struct NamedBy {
  template <class Param>
  std::string operator()(const testing::TestParamInfo<Param>& info) const {
    return CaseName(info.param.*Member);
  }
};

}  // namespace testsupport
