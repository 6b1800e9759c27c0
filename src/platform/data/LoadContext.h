#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/Errors.h"

namespace platform {

class Asset;
class DataCatalog;
class SceneObject;
class Tracked;
class TypeInfo;
struct FieldInfo;
struct TemplateDef;

// Where the loader is while it reads one file: the file, the JSON path, and how names in it
// resolve (shared assets, objects of the scene or template being built, templates).
class LoadContext {
 public:
  LoadContext(const DataCatalog& catalog, std::string file);

  const std::string& File() const { return file_; }
  std::string Path() const;
  [[noreturn]] void Fail(const std::string& reason) const;

  // RAII step into a member or an element of the JSON being read.
  class Scope {
   public:
    Scope(LoadContext& ctx, std::string step) : ctx_(ctx) { ctx_.path_.push_back(std::move(step)); }
    ~Scope() { ctx_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LoadContext& ctx_;
  };
  Scope Enter(std::string_view key) { return Scope(*this, std::string(key)); }
  Scope Enter(std::size_t index) { return Scope(*this, std::to_string(index)); }

  const DataCatalog& Catalog() const { return *catalog_; }
  Asset* FindAsset(std::string_view name) const;
  const TemplateDef* FindTemplate(std::string_view name) const;

  // Objects named by path resolve against these roots (a scene's roots, or a template's root).
  void SetObjectRoots(std::vector<SceneObject*> roots) { roots_ = std::move(roots); }
  SceneObject* FindObject(std::string_view path) const;

  // The component or asset whose settings are being read, for the sites of its handles.
  void SetOwner(std::string description) { owner_ = std::move(description); }
  std::shared_ptr<const std::string> Site() const;

  // The settings of `self` that `given` leaves out keep their defaults; references among them
  // still learn their site, so a read while unset names the field.
  void LeaveDefaults(Tracked& self, const TypeInfo& type, const nlohmann::json& given);
  // The same for one setting.
  void LeaveDefault(Tracked& self, const FieldInfo& field);
  // Runs the type's check of its settings as a whole, if it has one.
  void CheckSettings(const Tracked& self, const TypeInfo& type);
  // Runs the type's check against the rest of its scene, once every component has its settings.
  void CheckAgainstScene(const Tracked& self, const TypeInfo& type);

  // A check that must wait until every component of the scene has its settings, kept with the
  // path it was made at; the builder takes them after each component and runs them with the
  // checks against the scene.
  struct Deferred {
    std::vector<std::string> path;
    std::function<void(LoadContext& ctx)> check;
  };
  void Defer(std::function<void(LoadContext& ctx)> check);
  std::vector<Deferred> TakeDeferred();
  // Runs a deferred check at its own path; its failure is a DataError there.
  void Run(const Deferred& deferred);

  // "a number", "the string \"abc\"": what a value is, for messages.
  static std::string Describe(const nlohmann::json& value);

 private:
  const DataCatalog* catalog_;
  std::string file_;
  std::vector<std::string> path_;
  std::vector<SceneObject*> roots_;
  std::string owner_;
  std::vector<Deferred> deferred_;
};

}  // namespace platform
