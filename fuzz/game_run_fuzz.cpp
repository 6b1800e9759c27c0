// The whole game on a mutated data directory: the shipped game with one file replaced
// (DataFileInput.h), run headless with the autoplayer for a few hundred frames. A data error ends
// the run with exit 3 before the first frame; anything else must play its frames without a crash,
// a hang, a sanitizer report or an exception past the runner.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "DataFileInput.h"
#include "JsonMutator.h"
#include "TempDirectory.h"
#include "app/Runner.h"
#include "platform/services/Adjust.h"
#include "platform/services/Facebook.h"
#include "platform/services/TovikKit.h"
#include "save/GameSaver.h"
#include "startup/InitializeAdjust.h"
#include "startup/InitializeFacebook.h"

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

// Each run starts as a fresh launch would: no record held, no service started.
void ForgetTheLastRun() {
  GameSaver::ResetForTesting();
  platform::services::TovikKit::ResetForTesting();
  platform::services::Adjust::ResetForTesting();
  platform::services::Facebook::ResetForTesting();
  Quorvel::SdkSeparator::TovikKitSteps::InitializeAdjust::ResetForTesting();
  Quorvel::SdkSeparator::TovikKitSteps::InitializeFacebook::ResetForTesting();
  std::error_code ignored;
  fs::remove_all(Work().saves.Path() / "Prog", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const WorkDirs& work = Work();
  const ReplacedDataFile file(work.data.Path(),
                              std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (!file.Valid()) return -1;
  ForgetTheLastRun();
  std::ostringstream out, err;
  const int code = app::Run({"--headless", "--autoplay", "--frames", kFrames, "--data",
                             work.data.Path().string(), "--save-dir", work.saves.Path().string()},
                            out, err);
  // Bad data is exit 3; anything else plays its frames.
  if (code != 0 && code != 3) std::abort();
  return 0;
}
