#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/object/Asset.h"

#include <nlohmann/json_fwd.hpp>

#include "platform/data/TypeBuilder.h"

namespace Quorvel::GameSaver {

// Names the save file and the directory below the persistent data directory that holds it.
class GameSaverSettings : public platform::Asset {
 public:
  const std::string& SaveName() const { return _saveName; }
  void SetSaveName(std::string saveName) { _saveName = std::move(saveName); }
  const std::string& SavesRelativeDirectory() const { return _savesRelativeDirectory; }
  void SetSavesRelativeDirectory(std::string directory) {
    _savesRelativeDirectory = std::move(directory);
  }

  // Below the persistent data directory as it is now. Worked out again only after it or the
  // names changed, so that a save in play takes nothing from the heap.
  const std::string& SavesFullDirectory() const;
  const std::string& SavePath() const;

  // Settings with the constructor defaults, made on first demand and cached for the run.
  static GameSaverSettings& DefaultSettings();

  static void Describe(platform::TypeBuilder<GameSaverSettings>& t);

 private:
  std::string _saveName = "SData";
  std::string _savesRelativeDirectory = "Prog";

  // The two paths and what they were worked out from.
  struct Paths {
    std::string persistentDataPath, saveName, savesRelativeDirectory;
    std::string fullDirectory, savePath;
  };
  const Paths& CurrentPaths() const;
  mutable std::optional<Paths> _paths;

  static void ReadFileName(GameSaverSettings& self, const nlohmann::json& value,
                           platform::LoadContext& ctx);
  static void ReadRelativeDirectory(GameSaverSettings& self, const nlohmann::json& value,
                                    platform::LoadContext& ctx);
};

}  // namespace Quorvel::GameSaver
