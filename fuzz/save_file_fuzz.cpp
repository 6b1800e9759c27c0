// The save-file reader on any bytes: it must read a record or none, never crash or throw.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "TempDirectory.h"
#include "platform/base/Log.h"
#include "platform/base/RunContext.h"
#include "save/JsonSaver.h"
#include "save/SaveGame.h"

namespace {

// The save directory of every input.
const std::string& SaveDir() {
  static const TempDirectory dir("tf_fuzz_save_");
  static const std::string path = [] {
    platform::Log::SetSink([](platform::Log::Level, std::string_view) {});
    return dir.Path().string();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Each input a fresh run, as a launch would be.
  platform::RunContext context;
  const platform::RunContext::Scope current(context);
  const std::string& dir = SaveDir();
  {
    std::ofstream file(dir + "/SaveGame.json", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  }
  const std::optional<SaveGame> record =
      Quorvel::GameSaver::JsonSaver::LoadJson<SaveGame>(dir, "SaveGame");
  // A record read back must write and read back as itself.
  if (record) {
    if (!Quorvel::GameSaver::JsonSaver::SaveToJson(&*record, dir, "SaveGame")) std::abort();
    const std::optional<SaveGame> again =
        Quorvel::GameSaver::JsonSaver::LoadJson<SaveGame>(dir, "SaveGame");
    if (!again || again->Level != record->Level || again->PassThrough != record->PassThrough)
      std::abort();
  }
  return 0;
}
