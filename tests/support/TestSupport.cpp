// Shared helpers for the tests.
#include "support/TestSupport.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <cstdint>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/core/Resources.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

// Handed to posix_spawnp below, so a started program inherits this process's environment,
// including the cache folder that the test main sets.
extern char** environ;

namespace testsupport {

namespace fs = std::filesystem;

// ---- TempDir ----

TempDir::TempDir() {
  // mkdtemp replaces the six X's in place, so it needs a writable buffer that ends in them, and
  // the string then holds the real name.
  std::string pattern = (fs::temp_directory_path() / "tf_test_XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor. The path
  // is empty after a move, and then the directory belongs to the new owner.
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, std::string_view text) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // path is returned.
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

// ---- DataDir ----

DataDir& DataDir::Scene(const std::string& name, std::string_view objectsJson) {
  return Raw("scenes/" + name + ".json", "{\"objects\": " + std::string(objectsJson) + "}");
}

DataDir& DataDir::Assets(const std::string& file, std::string_view json) {
  return Raw("assets/" + file + ".json", json);
}

DataDir& DataDir::Template(const std::string& name, std::string_view objectJson) {
  return Raw("templates/" + name + ".json", "{\"object\": " + std::string(objectJson) + "}");
}

// The other writers of this class end here. Writing the same path twice keeps the later text.
DataDir& DataDir::Raw(const std::string& relative, std::string_view text) {
  dir_->Write(relative, text);
  return *this;
}

// ---- TraceCapture ----

TraceCapture::TraceCapture(bool traceEnabled) : traceEnabled_(traceEnabled) {
  Install();
}

// Both sinks hold a pointer to this object, which is why a capture cannot be copied and takes them
// down when destroyed.
void TraceCapture::Install() {
  platform::Trace::Install(
      [this](std::string_view kind, std::string_view text) { Add(kind, text); }, traceEnabled_);
  // Straight to the list, not through the trace: teardown logs still count.
  platform::Log::SetSink([this](platform::Log::Level level, std::string_view text) {
    // Levels other than Error are all filed as "log".
    Add(level == platform::Log::Level::Error ? "error" : "log", text);
  });
}

// Clears the sinks whichever capture set them, so another one still alive must call Install to
// receive lines again.
TraceCapture::~TraceCapture() {
  platform::Trace::Install(nullptr, false);
  platform::Log::SetSink(nullptr);
}

void TraceCapture::Add(std::string_view kind, std::string_view text) {
  // Without a frame source, as while a TestEngine is still loading its data, lines count as frame
  // 0.
  std::string line = std::to_string(frame_ ? frame_() : 0) + " " + std::string(kind);
  if (!text.empty()) line += " " + std::string(text);
  lines_.push_back(std::move(line));
}

std::vector<std::string> TraceCapture::Lines(std::string_view kind) const {
  std::vector<std::string> out;
  for (const auto& line : lines_) {
    const auto space = line.find(' ');
    const auto rest = std::string_view(line).substr(space + 1);
    // The kind must end at a space or at the end of the line, so "log" does not match a kind that
    // merely begins with it. For example, "3 log A frame" asked for "log" becomes "3 A frame".
    if (rest.substr(0, kind.size()) == kind &&
        (rest.size() == kind.size() || rest[kind.size()] == ' ')) {
      // A line without text, such as "3 log", comes out as "3 " with its trailing space.
      const auto text = rest.size() > kind.size() ? rest.substr(kind.size() + 1) : "";
      out.push_back(line.substr(0, space) + " " + std::string(text));
    }
  }
  return out;
}

// ---- TestEngine ----

TestEngine::TestEngine(const DataDir& data, std::string_view firstScene, bool trace,
                       platform::EngineSettings settings)
    : capture_(trace), catalog_(platform::DataCatalog::Load(data.Path())) {
  // As the runner does beside the engine it makes.
  platform::Resources::Install(&catalog_->Assets());
  engine_ = std::make_unique<platform::Engine>(*catalog_, settings);
  // reset() empties the pointer before it deletes the engine, so lines logged during teardown find
  // it null and are stamped frame 0.
  capture_.SetFrameSource([this] { return engine_ ? engine_->Frame() : 0L; });
  engine_->CheckData();
  engine_->Start(firstScene);
}

TestEngine::~TestEngine() {
  // Its teardown lines are its own, whichever engine was made last.
  capture_.Install();
  // Reset by hand rather than left to the members, so the engine goes while the resources and the
  // frame source are still in place.
  engine_.reset();
  // The installed assets belong to catalog_, which is destroyed right after this body.
  platform::Resources::Install(nullptr);
  capture_.SetFrameSource(nullptr);
}

void TestEngine::RunFrames(int count, float dt) {
  for (int i = 0; i < count; ++i) engine_->RunFrame(dt);
}

platform::SceneObject& TestEngine::Object(std::string_view path) const {
  for (const auto& scene : engine_->Scenes())
    if (platform::SceneObject* found = scene->FindPath(path)) return *found;
  // Recorded as well as thrown, so the test fails even if something catches the exception. The
  // throw is needed because a reference cannot stand for "not found".
  ADD_FAILURE() << "no loaded object at \"" << path << "\"";
  throw std::runtime_error("no loaded object at \"" + std::string(path) + "\"");
}

// ---- TestProbe ----

TF_REGISTER_COMPONENT(TestProbe);
TF_REGISTER_COMPONENT(TestPointerProbe);

// A template because each probe type brings its own builder, while the fields and operations named
// here are those of TestProbe.
template <class T>
void TestProbe::DescribeProbe(platform::TypeBuilder<T>& t) {
  t.Field("label", &TestProbe::label_);
  t.Field("logFrames", &TestProbe::logFrames_);
  t.Field("throwIn", &TestProbe::throwIn_);
  t.Field("hideOnCreate", &TestProbe::hideOnCreate_);
  t.Field("showOnCreate", &TestProbe::showOnCreate_);
  t.Field("hideOnEnable", &TestProbe::hideOnEnable_);
  t.Field("target", &TestProbe::target_);
  t.Operation("Poke", &TestProbe::Poke);
  t.Operation("PokeWith", &TestProbe::PokeWith);
  t.Operation("Greet", &TestProbe::Greet);
  t.Operation("UseTarget", &TestProbe::UseTarget);
  t.Operation("Fail", &TestProbe::Fail);
}

void TestProbe::Describe(platform::TypeBuilder<TestProbe>& t) {
  DescribeProbe(t);
}

// Goes out through the log, so a capture files it as, for example, "0 log A create".
void TestProbe::Say(std::string_view call) const {
  platform::Log::Info(label_ + " " + std::string(call));
}

void TestProbe::PokeWith(int value) {
  Say("poke " + std::to_string(value));
}

void TestProbe::UseTarget() {
  Say("uses " + target_->Name());
}

void TestProbe::Fail() {
  throw std::logic_error(label_ + " cannot do that");
}

// Logs first, so lines set off by hiding or showing an object follow this one. The throw comes
// last, when those changes have already been made.
void TestProbe::OnCreate() {
  Say("create");
  if (hideOnCreate_.IsSet()) hideOnCreate_->SetActive(false);
  if (showOnCreate_.IsSet()) showOnCreate_->SetActive(true);
  if (throwIn_ == "create") throw std::runtime_error(label_ + " broke in its creation call");
}

void TestProbe::OnEnabled() {
  Say("enable");
  if (hideOnEnable_.IsSet()) hideOnEnable_->SetActive(false);
}

void TestProbe::OnFirstFrame() {
  Say("first");
  if (throwIn_ == "first") throw std::runtime_error(label_ + " broke in its first frame");
}

// The throw does not depend on logFrames_, so a silent probe can still fail in its frame.
void TestProbe::OnFrame() {
  if (logFrames_) Say("frame");
  if (throwIn_ == "frame") throw std::out_of_range(label_ + " broke in its frame update");
}

void TestProbe::OnFocusChanged(bool focused) {
  Say(focused ? "focus gained" : "focus lost");
}

void TestPointerProbe::Describe(platform::TypeBuilder<TestPointerProbe>& t) {
  DescribeProbe(t);
}

void TestPointerProbe::OnPointerDown(const platform::PointerEvent& event) {
  Say("down " + std::to_string(event.pointer));
}

void TestPointerProbe::OnPointerUp(const platform::PointerEvent& event) {
  Say("up " + std::to_string(event.pointer));
}

// One pass that moves on to the next wanted line at each match, so a line wanted twice must occur
// twice: A, B, A satisfies the wanted A, A, but A, B does not. An empty wanted list succeeds.
testing::AssertionResult HasInOrder(const Lines& lines, const Lines& wanted) {
  std::size_t next = 0;
  for (const auto& line : lines)
    if (next < wanted.size() && line == wanted[next]) ++next;
  if (next == wanted.size()) return testing::AssertionSuccess();
  std::string all;
  for (const auto& line : lines) all += "\n  " + line;
  return testing::AssertionFailure()
         << "missing \"" << wanted[next] << "\" (or out of order) in:" << all;
}

// ---- the binary ----

namespace {

// The two capabilities that let root past read, write and search permissions.
constexpr std::uint32_t kPastPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Version 3 splits the 64 capability bits over two 32-bit elements, and both capabilities used
// here lie in the first. The 0 in the header means the calling thread.
struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

// The calling thread's, or nullopt where they cannot be read.
std::optional<Capabilities> ThreadCapabilities() {
  Capabilities caps;
  if (::syscall(SYS_capget, &caps.header, caps.data) != 0) return std::nullopt;
  return caps;
}

bool SetThreadCapabilities(Capabilities caps) {
  return ::syscall(SYS_capset, &caps.header, caps.data) == 0;
}

}  // namespace

FilePermissionsHold::FilePermissionsHold() {
  std::optional<Capabilities> caps = ThreadCapabilities();
  if (!caps) return;
  // Neither capability is in effect, so permissions hold already. dropped_ stays false and the
  // destructor changes nothing.
  if ((caps->data[0].effective & kPastPermissions) == 0) {
    holds_ = true;
    return;
  }
  // Only the effective set is lowered. The permitted set keeps both capabilities, which is what
  // allows the destructor to raise them again.
  caps->data[0].effective &= ~kPastPermissions;
  dropped_ = holds_ = SetThreadCapabilities(*caps);
}

FilePermissionsHold::~FilePermissionsHold() {
  if (!dropped_) return;
  // Read afresh, so other changes to the thread's capabilities since the constructor are kept.
  std::optional<Capabilities> caps = ThreadCapabilities();
  if (!caps) return;
  caps->data[0].effective |= kPastPermissions;
  SetThreadCapabilities(*caps);
}

ProcessResult RunToyfactoryUnderFilePermissions(const std::vector<std::string>& args) {
  // Any other user is held to file permissions as it is, so a plain run will do.
  if (::geteuid() != 0) return RunToyfactory(args);
  // A program that root starts has every capability again, whatever its starter put out of
  // effect; setpriv starts it with the two left out of the set it may ever have.
  constexpr const char* kSetpriv = "/usr/bin/setpriv";
  if (::access(kSetpriv, X_OK) != 0) {
    ProcessResult none;
    none.err = std::string(kSetpriv) + " is not there to run the binary without root's powers";
    return none;
  }
  // The leading minus signs take the two capabilities out of the bounding set. setpriv then
  // becomes the binary, so the exit code collected is the binary's own.
  std::vector<std::string> argv{kSetpriv, "--bounding-set=-dac_override,-dac_read_search",
                                TF_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

ProcessResult RunToyfactory(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TF_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

// Output goes to files rather than pipes, so a program that writes a lot cannot block on a full
// pipe while this one waits for it to end. The list must hold at least the program's name.
ProcessResult RunProgram(const std::vector<std::string>& args) {
  TempDir outputs;
  const std::string outPath = (outputs.Path() / "out").string();
  const std::string errPath = (outputs.Path() / "err").string();
  std::vector<std::string> argv = args;
  std::vector<char*> cargs;
  // These pointers reach into the strings of argv, which must stay unchanged until the program has
  // been spawned.
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result;
  // posix_spawnp returns an error number instead of setting errno. The exit code then stays at -1,
  // which no finished program yields.
  if (spawned != 0) {
    result.err = "cannot start " + argv[0];
    return result;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Death by a signal is reported as a shell does it: signal 11 gives 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
  };
  // Read only after the program has ended, and before the temporary directory goes with this
  // function.
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  return result;
}

std::string CaseName(std::string_view label) {
  std::string name;
  bool gap = false;
  for (const char c : label) {
    // The cast matters because isalnum is undefined for the negative values a plain char may hold.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      // The '_' waits for the next letter or digit, so none appears at either end: " big -- cat!"
      // becomes "big_cat".
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  // gtest refuses an empty name. It also wants unique ones, so labels in a suite must differ in
  // more than punctuation.
  return name.empty() ? "Default" : name;
}

}  // namespace testsupport
