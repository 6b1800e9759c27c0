#include "platform/object/TypeInfo.h"

#include <cstddef>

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
  return OwnClassName(type.name());
}

std::string OwnClassName(std::string_view mangled) {
  // A class's mangled name is its nested names, each its length and its text, perhaps inside
  // N ... E, after substitutions of names already given (S_, S0_, St), then its template
  // arguments (I ... E), which are not its own name. A full demangler is far larger than this
  // fallback for error messages is worth.
  std::string_view rest = mangled;
  if (!rest.empty() && rest.front() == 'N') rest.remove_prefix(1);
  std::string_view last;
  while (!rest.empty()) {
    if (rest.front() == 'S') {
      const std::size_t end = rest.size() > 1 && rest[1] == 't' ? 1 : rest.find('_');
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
      continue;
    }
    std::size_t length = 0, digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' && length < 100000)
      length = length * 10 + static_cast<std::size_t>(rest[digits++] - '0');
    if (digits == 0 || length > rest.size() - digits) break;
    last = rest.substr(digits, length);
    rest.remove_prefix(digits + length);
  }
  return last.empty() ? std::string(mangled) : std::string(last);
}

}  // namespace platform
