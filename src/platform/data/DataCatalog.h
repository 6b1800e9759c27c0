#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/Errors.h"
#include "platform/data/SceneVariant.h"
#include "platform/object/Asset.h"

namespace platform {
class DataErrors;
struct FieldInfo;
class TypeInfo;
}  // namespace platform

namespace platform {

struct SceneDef {
  std::string name;
  std::string file;
  // The whole scene; for a variant, the scene it stands for.
  nlohmann::json data;
  // False when a check found the file unreadable: names of it still resolve, it is not built.
  bool readable = true;
  // A variant: the scene it varies, and where its overrides landed in `data`.
  std::string variantOf;
  std::vector<OverrideSite> overrides;
  // A variant whose overrides wait for it to be first found (a load of data known sound);
  // until then `data` is the variant file's own.
  bool pending = false;

  // An error found building `data`, placed in this file: inside an override it names the
  // override's own path; elsewhere it says which scene the path is in.
  DataError Placed(const DataError& e) const;
};

struct TemplateDef {
  std::string name;
  std::string file;
  nlohmann::json object;
  bool readable = true;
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
  // An asset a check could not make (its definition has an error), so that its uses say so.
  bool IsBroken(std::string_view name) const { return broken_.count(name) > 0; }

 private:
  friend class DataCatalog;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> resources_;
  std::set<std::string, std::less<>> broken_;
};

// The loaded data directory: game settings, assets, scene and template files. Loading checks
// the JSON and every asset; scenes and templates are checked by building them (Engine::Check).
// What the files say is read once and shared read-only by every catalog made from this one
// (Fresh); only the assets, which a running game changes, are each catalog's own.
class DataCatalog {
 public:
  // Throws DataError naming the file, the JSON path and the reason.
  static std::unique_ptr<DataCatalog> Load(const std::string& directory);
  // Collects every error into `errors` and goes on past each, loading what it can.
  static std::unique_ptr<DataCatalog> Load(const std::string& directory, DataErrors* errors);
  // For data this build already checked and found sound (app/CheckCache.h): each variant scene
  // becomes the scene it stands for when it is first found, not at the load, and builds leave
  // out the checks against the scene (settings that must agree with other components or scenes),
  // which found nothing. Throws DataError as Load does.
  static std::unique_ptr<DataCatalog> LoadKnownSound(const std::string& directory);
  bool KnownSound() const { return knownSound_; }

  // A catalog of the same files without reading them again, with assets of its own made afresh
  // from their definitions, as a fresh load would make them: for a run beside or after others
  // (the simulator's). Safe to call from several threads at once; throws DataError as Load does.
  std::unique_ptr<DataCatalog> Fresh() const;

  const std::string& Directory() const { return files_->directory; }
  const GameConfig& Game() const { return files_->game; }
  const AssetCatalog& Assets() const { return assets_; }
  // The scene, a variant as the whole scene it stands for. Safe from several threads at once.
  const SceneDef* FindScene(std::string_view name) const;
  // Whether there is a scene of that name, without making a variant whole.
  bool HasScene(std::string_view name) const;
  const TemplateDef* FindTemplate(std::string_view name) const;
  // Every scene, variants whole.
  const std::map<std::string, SceneDef, std::less<>>& SceneDefs() const;
  const std::map<std::string, TemplateDef, std::less<>>& TemplateDefs() const {
    return files_->templates;
  }

  // Parses a JSON file, reporting a syntax error with its line and column.
  static nlohmann::json ReadJsonFile(const std::string& path, const std::string& shownName);

  // An editor's lock, swap or backup file (".#name", ".name.swp", "name~"): never data, and
  // never a reason to read the data again.
  static bool IsEditorFile(std::string_view fileName);
  // Whether the data is read from the file at `relative` (to the data directory, '/'-separated):
  // game.json, a *.json of a data folder, or a file that loaded data names (a sprite, a sound).
  bool Uses(std::string_view relative) const;
  // A file that loaded data names, by its path relative to the data directory.
  void NoteNamedFile(std::string_view relative) const;

 private:
  // What the directory's files say. Filled by Load alone; read-only once shared.
  struct Definitions {
    // An asset's definition, kept for the catalogs made afresh.
    struct AssetBody {
      std::string name;
      nlohmann::json body;
      std::string file;
      std::string path;
      bool resource = false;
      // Looked up once the whole directory has loaded without an error in this body, so that
      // a fresh catalog makes the asset without looking its type or fields up again: the
      // fields the body sets, with their values in `body`, and those it leaves at their
      // defaults. Null `type`: not planned; a fresh catalog reads the body as a load does.
      const TypeInfo* type = nullptr;
      std::vector<std::pair<const FieldInfo*, const nlohmann::json*>> given{};
      std::vector<const FieldInfo*> left{};
      std::string owner{};
    };
    std::string directory;
    GameConfig game;
    // Read-only once shared, but for the variants still pending, each made whole once under
    // `resolving` as it is first found; `pending` counts those left.
    mutable std::map<std::string, SceneDef, std::less<>> scenes;
    mutable std::mutex resolving;
    mutable std::atomic<std::size_t> pending{0};
    std::map<std::string, TemplateDef, std::less<>> templates;
    // The assets made, in the order they were made.
    std::vector<AssetBody> assets;
    std::set<std::string, std::less<>> broken;
  };

  void LoadGameConfig(Definitions& files, const std::string& file, DataErrors* errors);
  static std::unique_ptr<DataCatalog> Load(const std::string& directory, DataErrors* errors,
                                           bool knownSound);
  // Each variant scene becomes the whole scene it stands for.
  static void ResolveVariants(std::map<std::string, SceneDef, std::less<>>& scenes,
                              DataErrors* errors);
  // A pending variant made whole, after the scene it varies; the caller holds `resolving`.
  void ResolvePending(SceneDef& def) const;
  void LoadAssets(Definitions& files, DataErrors* errors);
  // Makes the asset of a definition and files it under its name.
  void MakeAsset(const Definitions::AssetBody& body);
  std::unique_ptr<Asset> CreateAsset(const std::string& name, const nlohmann::json& body,
                                     const std::string& file, const std::string& path);
  void ReadAssetFields(Asset& asset, const nlohmann::json& body, const std::string& file,
                       const std::string& path, DataErrors* errors);
  void ReadEveryAssetsFields(DataErrors* errors);
  // Fills each body's plan, for the bodies every catalog reads the same way.
  static void PlanFreshAssets(Definitions& files);

  std::shared_ptr<const Definitions> files_;
  bool knownSound_ = false;
  AssetCatalog assets_;
  // Noted as the data is built, which happens on a catalog shared read-only by what it builds.
  mutable std::set<std::string, std::less<>> namedFiles_;
};

}  // namespace platform
