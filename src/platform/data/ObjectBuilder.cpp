/*
 * Turns scene and template JSON into objects in two passes. In the first, BuildObject and ReadKey
 * call each other down the tree, make the objects and components, and queue each component in
 * pending_ with its JSON and path. In the second, ApplySettings reads the queued settings, when
 * the objects they may name already exist, and then runs the checks that span components. The
 * queue points into both the JSON and the object tree, so both must stay alive and in place until
 * ApplySettings clears it.
 */
#include "platform/data/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include "platform/data/DataCatalog.h"
#include "platform/data/DataErrors.h"
#include "platform/data/LoadContext.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Component.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeInfo.h"

namespace platform {

namespace {
[[noreturn]] void FailAt(const std::string& file, const std::string& path,
                         const std::string& reason) {
  throw DataError(file, path, reason);
}

std::string Quote(const nlohmann::json& j) {
  return LoadContext::Describe(j);
}

// Reads through a throwaway context whose path starts empty; a failure is thrown again with the
// full path of the key, keeping only the reason.
Vector3 ReadVector(const nlohmann::json& j, const std::string& file, const std::string& path,
                   const DataCatalog& catalog) {
  LoadContext ctx(catalog, file);
  Vector3 v;
  try {
    FieldCodec<Vector3>::Read(j, v, ctx);
  } catch (const DataError& e) {
    FailAt(file, path, e.Reason());
  }
  return v;
}

// What data may call on any scene object. Registered here rather than beside the class, as the
// type builder that describes it lies in this layer, above the objects.
struct SceneObjectOps {
  static void Describe(TypeBuilder<SceneObject>& t) {
    t.Operation("SetActive", &SceneObject::SetActive);
  }
};
// Runs during static initialisation. ResolveTarget in ResponseList.cpp looks SceneObject up by its
// typeid and uses the result without testing it, so it depends on this registration.
const bool kRegistered = [] {
  TypeInfo& info =
      TypeRegistry::Instance().Add("SceneObject", TypeInfo::Kind::Object, typeid(SceneObject));
  info.isInstance = &IsA<SceneObject>;
  TypeBuilder<SceneObject> builder(info);
  SceneObjectOps::Describe(builder);
  return true;
}();
}  // namespace

ObjectBuilder::ObjectBuilder(const DataCatalog& catalog, Scene& scene, DataErrors* errors)
    : catalog_(catalog), scene_(scene), errors_(errors) {}

std::unique_ptr<SceneObject> ObjectBuilder::BuildObject(const nlohmann::json& j,
                                                        const std::string& path,
                                                        const std::string& file) {
  if (!j.is_object()) {
    DataErrors::Report(
        errors_, DataError(file, path, "expected an object {\"name\": ...}, got " + Quote(j)));
    return nullptr;
  }
  // On a const value operator[] requires the key to exist, so contains comes first.
  const bool named = j.contains("name") && j["name"].is_string();
  if (!named)
    DataErrors::Report(errors_,
                       DataError(file, path + "/name", "an object needs a \"name\" string"));
  // A check goes on with a nameless object, so the rest of it is checked too.
  auto object = std::make_unique<SceneObject>(named ? j["name"].get<std::string>() : "", scene_);
  // nlohmann::json keeps keys sorted, not in file order: "children" comes before "components", so
  // a child's components enter pending_ ahead of its parent's. Each key has its own guard, so when
  // errors are collected one bad key does not hide mistakes in the rest.
  for (const auto& [key, value] : j.items()) {
    if (key == "name") continue;
    DataErrors::Guard(
        errors_, [&, &key = key, &value = value] { ReadKey(*object, key, value, path, file); });
  }
  return object;
}

void ObjectBuilder::ReadKey(SceneObject& object, const std::string& key,
                            const nlohmann::json& value, const std::string& path,
                            const std::string& file) {
  const std::string at = path + "/" + key;
  if (key == "active") {
    if (!value.is_boolean()) FailAt(file, at, "expected true or false, got " + Quote(value));
    // Written to the field directly; BuildScene and BuildTemplate refresh the in-hierarchy state
    // once the whole tree stands.
    object.activeSelf_ = value.get<bool>();
  } else if (key == "position") {
    object.GetTransform().SetLocalPosition(ReadVector(value, file, at, catalog_));
  } else if (key == "rotation") {
    object.GetTransform().SetLocalEulerAngles(ReadVector(value, file, at, catalog_));
  } else if (key == "scale") {
    object.GetTransform().SetLocalScale(ReadVector(value, file, at, catalog_));
  } else if (key == "layer") {
    if (value == "Default")
      object.SetLayer(Layer::Default);
    else if (value == "IgnoreRaycast")
      object.SetLayer(Layer::IgnoreRaycast);
    else
      FailAt(file, at, "unknown layer " + Quote(value) + " (expected Default or IgnoreRaycast)");
  } else if (key == "components") {
    if (!value.is_array()) FailAt(file, at, "expected a list of components, got " + Quote(value));
    for (std::size_t i = 0; i < value.size(); ++i) {
      DataErrors::Guard(errors_, [&] {
        const std::string cpath = at + "/" + std::to_string(i);
        const auto& cj = value[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          FailAt(file, cpath, "a component needs a \"type\" string");
        const std::string& typeName = cj["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        // A registered type of another kind, or one with no create function, is reported as
        // unknown too.
        if (!type || type->kind != TypeInfo::Kind::Component || !type->create)
          FailAt(file, cpath + "/type", "unknown component type \"" + typeName + "\"");
        auto made = type->create();
        std::unique_ptr<Component> component(dynamic_cast<Component*>(made.release()));
        component->type_ = type;
        // Attached directly: creation calls wait until every setting is read.
        component->object_ = &object;
        // Taken before the move below, which leaves the unique_ptr null.
        Component& attached = *component;
        object.components_.push_back(std::move(component));
        if (attached.IsForUiLayout()) object.MarkUiBelow();
        // Queued before "enabled" is checked, so when errors are collected a bad "enabled" does
        // not keep the component's settings from being read. The entry points at the caller's
        // JSON, not at a copy.
        pending_.push_back({&attached, &cj, cpath});
        if (cj.contains("enabled")) {
          if (!cj["enabled"].is_boolean())
            FailAt(file, cpath + "/enabled", "expected true or false, got " + Quote(cj["enabled"]));
          attached.enabled_ = cj["enabled"].get<bool>();
        }
      });
    }
  } else if (key == "children") {
    if (!value.is_array()) FailAt(file, at, "expected a list of objects, got " + Quote(value));
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto child = BuildObject(value[i], at + "/" + std::to_string(i), file);
      if (child) object.AddChild(std::move(child));
    }
  } else {
    FailAt(file, at,
           "unknown key \"" + key +
               "\" (an object has name, active, position, rotation, scale, layer, components, "
               "children)");
  }
}

// The context's path starts empty for each component, so an error caught here carries only the
// part below the component: "/speed/0" from the component at "/objects/0/components/1" is thrown
// again as "/objects/0/components/1/speed/0".
void ObjectBuilder::ApplySettings(const std::string& file, std::vector<SceneObject*> roots) {
  LoadContext ctx(catalog_, file);
  ctx.SetObjectRoots(std::move(roots));
  for (Pending& p : pending_) {
    Component& c = *p.component;
    ctx.SetOwner(c.Label());
    for (const auto& [key, value] : p.json->items()) {
      if (key == "type" || key == "enabled") continue;
      DataErrors::Guard(errors_, [&, &key = key, &value = value] {
        const FieldInfo* field = c.Type().FindField(key);
        if (!field) {
          throw DataError(file, p.path + "/" + key,
                          "unknown field \"" + key + "\" of " + c.TypeName());
        }
        try {
          auto scope = ctx.Enter(key);
          field->read(c, value, ctx);
        } catch (const DataError& e) {
          // Paths inside the value are relative to the field; put the component's in front.
          throw DataError(file, p.path + e.Path(), e.Reason());
        }
      });
    }
    // Comes after the loop over the keys, because the type's check looks at the settings as a
    // whole, with defaults for those left out.
    DataErrors::Guard(errors_, [&] {
      try {
        ctx.LeaveDefaults(c, c.Type(), *p.json);
        ctx.CheckSettings(c, c.Type());
      } catch (const DataError& e) {
        throw DataError(file, p.path + e.Path(), e.Reason());
      }
    });
    // Emptying the context here ties each check to the component that made it, whose path must go
    // in front of its errors.
    p.deferred = ctx.TakeDeferred();
  }
  // Settings that must agree with another component's wait until every component has its own.
  for (const Pending& p : pending_) {
    // Data known sound passed the checks against the scene when it was checked.
    const bool againstScene = p.component->Type().checkAgainstScene && !catalog_.KnownSound();
    // Deferred checks run even for data known sound; only the checks against the scene are left
    // out then.
    if (!againstScene && p.deferred.empty()) continue;
    ctx.SetOwner(p.component->Label());
    if (againstScene) {
      DataErrors::Guard(errors_, [&] {
        try {
          ctx.CheckAgainstScene(*p.component, p.component->Type());
        } catch (const DataError& e) {
          throw DataError(file, p.path + e.Path(), e.Reason());
        }
      });
    }
    for (const LoadContext::Deferred& d : p.deferred) {
      DataErrors::Guard(errors_, [&] {
        try {
          ctx.Run(d);
        } catch (const DataError& e) {
          throw DataError(file, p.path + e.Path(), e.Reason());
        }
      });
    }
  }
  pending_.clear();
}

void ObjectBuilder::BuildScene(const nlohmann::json& data, const std::string& file) {
  // Thrown outright even when errors are collected, since there is nothing to go on with; an
  // "objects" that is no list ends the build the same way.
  if (!data.is_object()) FailAt(file, "", "a scene file holds {\"objects\": [...]}");
  for (const auto& [key, value] : data.items())
    if (key != "objects" && key != "uiLayer")
      DataErrors::Report(errors_,
                         DataError(file, "/" + key, "unknown key \"" + key + "\" in a scene file"));
  if (data.contains("uiLayer")) {
    DataErrors::Guard(errors_, [&] {
      const auto& layer = data["uiLayer"];
      if (!layer.is_number_integer()) FailAt(file, "/uiLayer", "expected a whole number");
      scene_.SetUiLayer(layer.get<int>());
    });
  }
  std::vector<SceneObject*> roots;
  if (data.contains("objects")) {
    const auto& objects = data["objects"];
    if (!objects.is_array()) FailAt(file, "/objects", "expected a list of objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
      auto object = BuildObject(objects[i], "/objects/" + std::to_string(i), file);
      if (object) roots.push_back(&scene_.AddRoot(std::move(object)));
    }
  }
  // Needs the finished trees, as ReadKey set activeSelf_ without a refresh, and comes before the
  // settings so that they are read with the active state in place.
  for (SceneObject* root : roots) root->RefreshActiveInHierarchy(true);
  ApplySettings(file, std::move(roots));
}

// The root is not added to the scene's roots and belongs to the caller; ApplySettings borrows it
// as the only root for names.
std::unique_ptr<SceneObject> ObjectBuilder::BuildTemplate(const nlohmann::json& object,
                                                          const std::string& file) {
  auto root = BuildObject(object, "/object", file);
  if (!root) return nullptr;
  root->RefreshActiveInHierarchy(true);
  ApplySettings(file, {root.get()});
  return root;
}

}  // namespace platform
