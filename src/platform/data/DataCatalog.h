#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/object/Asset.h"

namespace platform {

struct SceneDef {
  std::string name;
  std::string file;
  nlohmann::json data;
};

struct TemplateDef {
  std::string name;
  std::string file;
  nlohmann::json object;
};

// data/game.json.
struct GameConfig {
  std::string boot = "Boot";
  int width = 540;
  int height = 960;
  nlohmann::json services = nlohmann::json::object();
};

// Every shared asset and built-in resource of the data directory, by name.
class AssetCatalog {
 public:
  Asset* Find(std::string_view name) const;
  Asset* FindResource(std::string_view name) const;
  std::size_t Count() const { return assets_.size() + resources_.size(); }

 private:
  friend class DataCatalog;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> resources_;
};

// The loaded data directory: game settings, assets, scene and template files. Loading checks
// the JSON and every asset; scenes and templates are checked by building them (Engine::Check).
class DataCatalog {
 public:
  // Throws DataError naming the file, the JSON path and the reason.
  static std::unique_ptr<DataCatalog> Load(const std::string& directory);

  const std::string& Directory() const { return directory_; }
  const GameConfig& Game() const { return game_; }
  const AssetCatalog& Assets() const { return assets_; }
  const SceneDef* FindScene(std::string_view name) const;
  const TemplateDef* FindTemplate(std::string_view name) const;
  const std::map<std::string, SceneDef, std::less<>>& SceneDefs() const { return scenes_; }
  const std::map<std::string, TemplateDef, std::less<>>& TemplateDefs() const { return templates_; }

  // Parses a JSON file, reporting a syntax error with its line and column.
  static nlohmann::json ReadJsonFile(const std::string& path, const std::string& shownName);

 private:
  void LoadAssets();
  std::unique_ptr<Asset> CreateAsset(const std::string& name, const nlohmann::json& body,
                                     const std::string& file, const std::string& path);
  void ReadAssetFields(Asset& asset, const nlohmann::json& body, const std::string& file,
                       const std::string& path);

  std::string directory_;
  GameConfig game_;
  AssetCatalog assets_;
  std::map<std::string, SceneDef, std::less<>> scenes_;
  std::map<std::string, TemplateDef, std::less<>> templates_;
};

}  // namespace platform
