/*
 * Works out where the save file lives from a file name, a relative directory and the persistent
 * data path, and checks the first two as they are read from data. Both path getters go through one
 * cache, which is rebuilt when any of the three inputs differs.
 */
#include "save/GameSaverSettings.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/base/Files.h"
#include "platform/base/RunContext.h"
#include "platform/data/TypeBuilder.h"

namespace Quorvel::GameSaver {

const GameSaverSettings::Paths& GameSaverSettings::CurrentPaths() const {
  const std::string& persistent = platform::Files::PersistentDataPath();
  // The cache holds copies of its inputs and compares them on each call, so the setters need not
  // clear it. A reference returned earlier reads the new path after a rebuild.
  if (!_paths || _paths->persistentDataPath != persistent || _paths->saveName != _saveName ||
      _paths->savesRelativeDirectory != _savesRelativeDirectory) {
    std::string directory = platform::Files::Join(persistent, _savesRelativeDirectory);
    // Must give the same path as JsonSaver::FilePath: the store reads through that one and
    // SaveChanged writes to this one. The default name SData becomes SData.json.
    std::string path = platform::Files::Join(directory, _saveName) + ".json";
    _paths = Paths{persistent, _saveName, _savesRelativeDirectory, std::move(directory),
                   std::move(path)};
  }
  return *_paths;
}

const std::string& GameSaverSettings::SavesFullDirectory() const {
  return CurrentPaths().fullDirectory;
}

const std::string& GameSaverSettings::SavePath() const {
  return CurrentPaths().savePath;
}

namespace {
// The current run's (RunContext).
struct MadeDefaults {
  std::unique_ptr<GameSaverSettings> settings;
};
}  // namespace

GameSaverSettings& GameSaverSettings::DefaultSettings() {
  // The run's state owns the object, so the returned reference must not be kept beyond the run.
  auto& made = platform::RunContext::Current().State<MadeDefaults>().settings;
  if (!made) made = std::make_unique<GameSaverSettings>();
  return *made;
}

TF_REGISTER_ASSET(GameSaverSettings);

namespace {

std::string ReadString(const nlohmann::json& value, platform::LoadContext& ctx) {
  std::string text;
  platform::FieldCodec<std::string>::Read(value, text, ctx);
  return text;
}

}  // namespace

// The save must stay inside the persistent data directory whatever the data says.
void GameSaverSettings::ReadRelativeDirectory(GameSaverSettings& self, const nlohmann::json& value,
                                              platform::LoadContext& ctx) {
  std::string text = ReadString(value, ctx);
  const std::filesystem::path path(text);
  bool climbs = false;
  // Compares whole path parts, so "a/../b" counts as climbing while "a..b" does not. Empty text
  // has no parts and passes.
  for (const auto& part : path) climbs = climbs || part == "..";
  if (path.has_root_path() || climbs)
    ctx.Fail("\"" + text + "\" must be a relative directory that does not climb with \"..\"");
  self._savesRelativeDirectory = text;
}

void GameSaverSettings::ReadFileName(GameSaverSettings& self, const nlohmann::json& value,
                                     platform::LoadContext& ctx) {
  std::string text = ReadString(value, ctx);
  // A slash would put the file in some other directory than the one checked separately. "a/b" is
  // refused, while "a.b" passes and is saved as a.b.json.
  if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos)
    ctx.Fail("\"" + text + "\" must be a plain file name");
  self._saveName = text;
}

void GameSaverSettings::Describe(platform::TypeBuilder<GameSaverSettings>& t) {
  t.Field("_saveName", &GameSaverSettings::ReadFileName,
          platform::schema::Typed({"string"}, "a plain file name"))
      .Explain("the progress record's file name, without .json");
  t.Field("_savesRelativeDirectory", &GameSaverSettings::ReadRelativeDirectory,
          platform::schema::Typed({"string"}, "a relative directory that does not climb with .."))
      .Explain("the folder of the record inside the save directory");
}

}  // namespace Quorvel::GameSaver
