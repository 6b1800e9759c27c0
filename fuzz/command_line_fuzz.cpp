// The command line with its tools: any words (one a line) as toyfactory's arguments, run as
// the binary runs them, --check, --schema, --simulate, --record, --screenshot and --input among
// them. It must end in exit 0, 1, 2 or 3 with no crash, hang, sanitizer report or exception
// past the runner. So that a run stays in its sandbox and ends soon, the words are held in
// bounds first: every file a flag names is put in the sandbox under a plain name, the data and
// save folders are the sandbox's own, at most 120 frames are run and one simulated run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FreshLaunch.h"
#include "TempDirectory.h"
#include "app/Runner.h"
#include "app/Wiring.h"
#include "platform/base/FloatText.h"

namespace fs = std::filesystem;

namespace {

constexpr long kMostFrames = 120;

struct Sandbox {
  TempDirectory root{"tf_fuzz_cli_"};
  fs::path data = root.Path() / "data";
  fs::path saves = root.Path() / "saves";
  fs::path files = root.Path() / "files";
};

const Sandbox& Box() {
  static const Sandbox box;
  static const bool ready = [] {
    fs::copy(fs::path(TF_SOURCE_DIR) / "data", box.data, fs::copy_options::recursive);
    fs::create_directories(box.files);
    // Files the words may name: an input script and a recording of it.
    std::ofstream(box.files / "in.txt") << "2 down 0.5 0.5\n9 up 0.5 0.5\n30 quit\n";
    std::ofstream(box.files / "rec.txt") << "# a recording\n5 focus lost\n6 focus gained\n";
    return true;
  }();
  (void)ready;
  return box;
}

// A file name from the input, inside the sandbox: plain characters only, no folders.
std::string InSandbox(const std::string& name) {
  if (name.empty()) return name;
  std::string plain;
  for (char c : name.substr(0, 40))
    plain += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
  if (plain == "." || plain == "..") plain = "_";
  return (Box().files / plain).string();
}

// The words held in bounds (see above); the flags and values are otherwise as given.
std::vector<std::string> Bounded(std::vector<std::string> words) {
  static const std::set<std::string> namesFile{"--record", "--chart", "--input"};
  std::vector<std::string> args;
  bool framesGiven = false, simulates = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool hasValue = i + 1 < words.size();
    if ((word == "--data" || word == "--save-dir") && hasValue) {
      ++i;
      continue;
    }
    args.push_back(word);
    if (!hasValue) continue;
    std::string value = words[i + 1];
    if (namesFile.count(word)) {
      value = InSandbox(value);
    } else if (word == "--screenshot") {
      const std::size_t at = value.rfind('@');
      if (at != std::string::npos && at > 0)
        value = InSandbox(value.substr(0, at)) + value.substr(at);
    } else if (word == "--frames") {
      framesGiven = true;
      if (value.size() > 3 || std::atol(value.c_str()) > kMostFrames)
        value = std::to_string(kMostFrames);
    } else if (word == "--simulate") {
      simulates = true;
      if (value.size() > 1 || std::atol(value.c_str()) > 1) value = "1";
    } else if (word == "--dt") {
      // Short frames would make a simulated run of a level long.
      const auto dt = platform::ParseFloat(value);
      if (dt && *dt > 0 && *dt < 1.0f / 240) value = "0.0042";
    } else if (word == "--jobs") {
      value = "1";
    } else {
      continue;
    }
    args.push_back(value);
    ++i;
  }
  if (!framesGiven) args.insert(args.end(), {"--frames", std::to_string(kMostFrames)});
  if (simulates) args.insert(args.end(), {"--jobs", "1", "--chart", InSandbox("chart.svg")});
  args.insert(args.end(), {"--data", Box().data.string(), "--save-dir", Box().saves.string()});
  return args;
}

}  // namespace

// The process's set-up, as the game's main does it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::vector<std::string> words;
  std::istringstream lines(std::string(reinterpret_cast<const char*>(bytes), size));
  for (std::string line; std::getline(lines, line) && words.size() < 24;) words.push_back(line);
  const std::vector<std::string> args = Bounded(std::move(words));
  ForgetTheLastLaunch(Box().saves);
  std::ostringstream out, err;
  static const app::Wiring wiring = app::GameWiring();
  const int code = app::Run(args, wiring, out, err);
  if (code < 0 || code > 3) std::abort();
  // Every failure says why.
  if (code != 0 && err.str().empty() && out.str().empty()) std::abort();
  return 0;
}
