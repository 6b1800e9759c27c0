// The data loader and checker on a mutated data directory: the shipped game with one file
// replaced. Input: the file's path below the data directory on the first line ("game.json",
// "scenes/Drill1.json", "assets/ui.json", "templates/LooseCover.json"), its text after it.
// Loading must end in a data error or a checked game, never a crash or another exception.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "TempDirectory.h"
#include "platform/base/Log.h"
#include "platform/base/Trace.h"
#include "platform/core/Engine.h"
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

// Only the data directory's own JSON files may be replaced: the path comes from the input.
bool IsDataFile(const std::string& relative) {
  static const std::regex pattern(
      R"((game|(scenes|assets|templates|resources)/[A-Za-z0-9_]{1,40})\.json)");
  return std::regex_match(relative, pattern);
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return -1;
  const std::string relative(input.substr(0, newline));
  if (!IsDataFile(relative)) return -1;

  const fs::path target = WorkDir() / relative;
  const std::optional<std::string> original = ReadFile(target);
  WriteFile(target, input.substr(newline + 1));
  try {
    auto data = platform::DataCatalog::Load(WorkDir().string());
    platform::Engine engine(*data);
    engine.CheckData();
  } catch (const platform::DataError&) {
    // The expected end of bad data: a message naming file, path and reason.
  }
  if (original)
    WriteFile(target, *original);
  else
    fs::remove(target);
  return 0;
}
