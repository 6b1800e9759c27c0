// The save-file reader on any bytes: it must read a record or none, never crash or throw. Then
// the run's own loading of its save, which the page runs as well on what its storage put in the
// file system: the bytes as the save file, or a folder or a file where the other belongs. The
// run must go on with a record, keep a damaged file's bytes in a .bad copy, and save again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "FreshLaunch.h"
#include "TempDirectory.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/RunContext.h"
#include "save/GameSaver.h"
#include "save/JsonSaver.h"
#include "save/SaveGame.h"

namespace fs = std::filesystem;

namespace {

// The save directory of every input.
const std::string& SaveDir() {
  static const TempDirectory dir("tf_fuzz_save_");
  static const std::string path = dir.Path().string();
  return path;
}

void ReaderOnAnyBytes(const std::string& dir, std::string_view bytes) {
  {
    std::ofstream file(dir + "/SaveGame.json", std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
}

// What a run finds where its save belongs, picked by the input's length, so that every seed
// reaches the reader whole.
enum class Found { TheBytes, AFolderForTheFile, AFileForTheFolder, Nothing };

void RunLoadsItsSave(const std::string& dir, Found found, std::string_view bytes) {
  const fs::path folder = fs::path(dir) / "run";
  ForgetTheLastLaunch(folder);
  platform::Files::SetPersistentDataPath(folder.string());
  const fs::path file = folder / "Prog" / "SData.json";
  switch (found) {
    case Found::TheBytes:
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      break;
    case Found::AFolderForTheFile:
      fs::create_directories(file);
      break;
    case Found::AFileForTheFolder:
      std::ofstream(file.parent_path(), std::ios::binary)
          .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      break;
    case Found::Nothing:
      break;
  }
  SaveGame& record = GameSaver::Save();
  record.Level = 1;
  GameSaver::SaveChanged();
  // A damaged file's bytes are kept whole beside the fresh record.
  if (found == Found::TheBytes && fs::exists(fs::path(file.string() + ".bad")) &&
      platform::Files::ReadAllText(file.string() + ".bad") != std::string(bytes))
    std::abort();
  if (found != Found::AFileForTheFolder && found != Found::AFolderForTheFile &&
      !platform::Files::ReadAllText(file.string()))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Each input a fresh run, as a launch would be.
  platform::RunContext context;
  const platform::RunContext::Scope current(context);
  platform::Log::SetSink([](platform::Log::Level, std::string_view) {});
  const std::string& dir = SaveDir();
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  ReaderOnAnyBytes(dir, input);
  RunLoadsItsSave(dir, static_cast<Found>(size % 4), input);
  return 0;
}
