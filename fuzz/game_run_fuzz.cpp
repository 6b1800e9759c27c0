// The whole game on a mutated data directory: the shipped game with one file replaced
// (DataFileInput.h), run headless with the autoplayer for a few hundred frames. A data error ends
// the run with exit 3 before the first frame; anything else must play its frames without a crash,
// a hang, a sanitizer report or an exception past the runner. The save record resumes at the
// level whose scene was replaced (any other file: a level picked by the input), so every level
// is played, not only the first one the boot scene reaches.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataFileInput.h"
#include "FreshLaunch.h"
#include "JsonMutator.h"
#include "TempDirectory.h"
#include "app/Runner.h"
#include "app/Wiring.h"
#include "platform/base/RunContext.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFrames = "300";

struct WorkDirs {
  TempDirectory data{"tf_fuzz_run_data_"};
  TempDirectory saves{"tf_fuzz_run_saves_"};
};

const WorkDirs& Work() {
  static const WorkDirs dirs;
  static const bool ready = [] {
    fs::copy(fs::path(TF_SOURCE_DIR) / "data", dirs.data.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return true;
  }();
  (void)ready;
  return dirs;
}

// The level scenes in play order, as the shipped main scene's level manager lists them.
std::vector<std::string> LevelScenes() {
  std::ifstream in(fs::path(TF_SOURCE_DIR) / "data/scenes/Main.json");
  std::vector<std::string> levels;
  std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& node) {
    if (node.is_object() && node.contains("_levels") && node["_levels"].is_array())
      for (const auto& name : node["_levels"])
        if (name.is_string()) levels.push_back(name.get<std::string>());
    if (node.is_structured())
      for (const auto& child : node) find(child);
  };
  find(nlohmann::json::parse(in));
  if (levels.empty()) std::abort();
  return levels;
}

// The level a run resumes at: the replaced scene's own, else one chosen by the input's bytes.
std::size_t LevelToPlay(std::string_view input) {
  static const std::vector<std::string> levels = LevelScenes();
  const std::string_view relative = input.substr(0, input.find('\n'));
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (relative == "scenes/" + levels[i] + ".json") return i;
  return std::hash<std::string_view>{}(input) % levels.size();
}

// Each run starts as a fresh launch would (the runner's context is fresh): no record on disk
// but the one naming its level.
void ForgetTheLastRun(std::size_t level) {
  const fs::path saves = Work().saves.Path() / "Prog";
  ForgetTheLastLaunch(saves);
  std::ofstream(saves / "SData.json") << nlohmann::json{{"Level", level}, {"PassThrough", level}};
}

}  // namespace

// The process's set-up, as the game's main does it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::SetUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Each input a fresh run, as a launch would be.
  platform::RunContext context;
  const platform::RunContext::Scope current(context);
  const WorkDirs& work = Work();
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const ReplacedDataFile file(work.data.Path(), input);
  if (!file.Valid()) return -1;
  ForgetTheLastRun(LevelToPlay(input));
  std::ostringstream out, err;
  static const app::Wiring wiring = app::GameWiring();
  const int code = app::Run({"--headless", "--autoplay", "--frames", kFrames, "--data",
                             work.data.Path().string(), "--save-dir", work.saves.Path().string()},
                            wiring, out, err);
  // Bad data is exit 3; anything else plays its frames.
  if (code != 0 && code != 3) std::abort();
  return 0;
}
