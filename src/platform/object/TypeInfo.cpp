#include "platform/object/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

std::vector<const OperationInfo*> TypeInfo::FindOperations(std::string_view op) const {
  std::vector<const OperationInfo*> out;
  for (const auto& o : operations)
    if (o.name == op) out.push_back(&o);
  return out;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, TypeInfo::Kind kind, std::type_index type) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->kind = kind;
  info->type = type;
  TypeInfo& ref = *info;
  const auto named = byName_.insert_or_assign(std::move(name), std::move(info)).first;
  hashed_[named->first] = &ref;
  byType_[type] = &ref;
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = hashed_.find(name);
  return it == hashed_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
  if (const TypeInfo* info = Find(type)) return info->name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const auto colon = out.rfind("::");
  return colon == std::string::npos ? out : out.substr(colon + 2);
}

}  // namespace platform
