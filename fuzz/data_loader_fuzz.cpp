// The data loader and checker on a mutated data directory: the shipped game with one file
// replaced (DataFileInput.h). Loading must end in a data error or a checked game, never a crash
// or another exception. Mutations are structure-aware (JsonMutator.h): values, keys and nesting
// inside valid JSON.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "DataFileInput.h"
#include "JsonMutator.h"
#include "TempDirectory.h"
#include "app/Wiring.h"
#include "platform/base/Log.h"
#include "platform/base/RunContext.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"

namespace fs = std::filesystem;

namespace {

// A private copy of the shipped data directory, made once.
const fs::path& WorkDir() {
  static const TempDirectory dir("tf_fuzz_data_");
  static const bool ready = [] {
    fs::copy(fs::path(TF_SOURCE_DIR) / "data", dir.Path(), fs::copy_options::recursive);
    platform::Log::SetSink([](platform::Log::Level, std::string_view) {});
    platform::Trace::Install(nullptr, false);
    return true;
  }();
  (void)ready;
  return dir.Path();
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
  const ReplacedDataFile file(WorkDir(),
                              std::string_view(reinterpret_cast<const char*>(bytes), size));
  if (!file.Valid()) return -1;
  try {
    auto data = platform::DataCatalog::Load(WorkDir().string());
    platform::Resources::Install(&data->Assets());
    platform::Engine engine(*data);
    engine.CheckData();
  } catch (const platform::DataError&) {
    // The expected end of bad data: a message naming file, path and reason.
  }
  return 0;
}
