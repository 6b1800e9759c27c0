#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/object/TypeTest.h"
#include "platform/object/Value.h"

namespace platform {

class LoadContext;

struct FieldInfo {
  std::string name;
  std::function<void(Tracked& self, const nlohmann::json& value, LoadContext& ctx)> read;
  // The JSON Schema of the setting's value, with its default as read from `sample` (a new
  // object of the type) when one is given and the value can be written back.
  std::function<nlohmann::json(const Tracked* sample)> schema;
  // Whether the type says what the setting does (TypeBuilder::Explain), for the reference.
  bool explained = false;
};

struct OperationInfo {
  std::string name;
  Param param;
  std::function<void(Tracked& self, const Value& arg)> invoke;
  // Checks a call's fixed argument against its target once the target has its settings (a
  // trigger the animator declares); empty for most operations. Fails through ctx.Fail.
  std::function<void(const Tracked& self, const Value& arg, LoadContext& ctx)> checkArg{};
};

// What the data loader knows of a component or asset type: how to make one, its settings and
// the operations response lists may call. Declared once, beside the class.
class TypeInfo {
 public:
  enum class Kind { Component, Asset, Object };

  std::string name;
  Kind kind = Kind::Component;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Tracked>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  TypeTest isInstance = nullptr;
  // Checks the settings as a whole once all are read; empty for most types.
  std::function<void(const Tracked& self, LoadContext& ctx)> check;
  // Checks settings that must agree with other components of the scene; run once all of the
  // scene's components have their settings. Empty for most types.
  std::function<void(const Tracked& self, LoadContext& ctx)> checkAgainstScene;

  const FieldInfo* FindField(std::string_view field) const;
  std::vector<const OperationInfo*> FindOperations(std::string_view op) const;
};

// Every registered type, by name and by C++ type. Filled during static initialisation.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  TypeInfo& Add(std::string name, TypeInfo::Kind kind, std::type_index type);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // The registered name of a C++ type, or its class's own name (OwnClassName) when it is not
  // registered.
  std::string NameOf(std::type_index type) const;
  const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& All() const {
    return byName_;
  }

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  // The same by hash, for the loader's look-up of every object's components; its keys view
  // byName_'s, whose nodes never move.
  std::unordered_map<std::string_view, TypeInfo*> hashed_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// A class's own name, without namespaces or template arguments, from its mangled name
// (std::type_info::name); the mangled name itself when it is not a class's.
std::string OwnClassName(std::string_view mangled);

}  // namespace platform
