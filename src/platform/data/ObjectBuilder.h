#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/data/LoadContext.h"

namespace platform {

class Component;
class DataCatalog;
class DataErrors;
class Scene;
class SceneObject;

// Builds scene objects from their JSON: first every object and component, then the settings,
// so that a setting may name any object of the same scene or template.
class ObjectBuilder {
 public:
  // With `errors` set, every error is collected and the build goes on past it (a check).
  ObjectBuilder(const DataCatalog& catalog, Scene& scene, DataErrors* errors = nullptr);

  // Adds the scene file's objects as roots of the scene.
  void BuildScene(const nlohmann::json& data, const std::string& file);
  // One object from a template file; names in it resolve from the template's root.
  std::unique_ptr<SceneObject> BuildTemplate(const nlohmann::json& object, const std::string& file);

 private:
  struct Pending {
    Component* component;
    const nlohmann::json* json;
    std::string path;
    // Checks its settings made that wait for the rest of the scene (LoadContext::Defer).
    std::vector<LoadContext::Deferred> deferred{};
  };
  std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& j, const std::string& path,
                                           const std::string& file);
  void ReadKey(SceneObject& object, const std::string& key, const nlohmann::json& value,
               const std::string& path, const std::string& file);
  void ApplySettings(const std::string& file, std::vector<SceneObject*> roots);

  const DataCatalog& catalog_;
  Scene& scene_;
  std::vector<Pending> pending_;
  DataErrors* errors_;
};

}  // namespace platform
