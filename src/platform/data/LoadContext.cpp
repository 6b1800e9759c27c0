/*
 * Keeps the loader's place in one data file and turns it into error paths, handle sites and name
 * lookups. Scopes push and pop steps on path_, and Fail and Site read whatever stands there at the
 * moment of the call, so a step must be entered before the value under it is read. Assets and
 * templates come from the catalog, objects from the roots set beforehand. Checks put off with
 * Defer keep a copy of the path, which Run puts back while the check runs.
 */
#include "platform/data/LoadContext.h"

#include <utility>

#include "platform/data/DataCatalog.h"
#include "platform/object/SceneObject.h"
#include "platform/object/TypeInfo.h"

namespace platform {

LoadContext::LoadContext(const DataCatalog& catalog, std::string file)
    : catalog_(&catalog), file_(std::move(file)) {}

std::string LoadContext::Path() const {
  std::string out;
  for (const auto& step : path_) out += "/" + step;
  return out;
}

void LoadContext::Fail(const std::string& reason) const {
  throw DataError(file_, Path(), reason);
}

void LoadContext::Defer(std::function<void(LoadContext& ctx)> check) {
  deferred_.push_back({path_, std::move(check)});
}

std::vector<LoadContext::Deferred> LoadContext::TakeDeferred() {
  return std::exchange(deferred_, {});
}

void LoadContext::Run(const Deferred& deferred) {
  // The destructor restores the caller's path even when the check throws; by then the DataError
  // already holds the deferred path.
  struct Restore {
    std::vector<std::string>& path;
    std::vector<std::string> saved;
    ~Restore() { path = std::move(saved); }
  } restore{path_, std::exchange(path_, deferred.path)};
  deferred.check(*this);
}

Asset* LoadContext::FindAsset(std::string_view name) const {
  return catalog_->Assets().Find(name);
}

const TemplateDef* LoadContext::FindTemplate(std::string_view name) const {
  return catalog_->FindTemplate(name);
}

// Several roots may share a name: when one has no such descendant, the search goes on to the next.
// "A/B/C" looks for "B/C" below each root named "A".
SceneObject* LoadContext::FindObject(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (SceneObject* root : roots_) {
    if (root->Name() != head) continue;
    if (slash == std::string_view::npos) return root;
    if (SceneObject* found = root->FindPath(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::shared_ptr<const std::string> LoadContext::Site() const {
  std::string field = path_.empty() ? std::string() : path_.back();
  // A list element's site names the list: "_levels[2]".
  if (path_.size() >= 2 && !field.empty() && std::isdigit(static_cast<unsigned char>(field[0])))
    field = path_[path_.size() - 2] + "[" + field + "]";
  return std::make_shared<const std::string>(owner_ + ", field '" + field + "'");
}

void LoadContext::LeaveDefaults(Tracked& self, const TypeInfo& type, const nlohmann::json& given) {
  for (const FieldInfo& field : type.fields)
    if (!given.contains(field.name)) LeaveDefault(self, field);
}

void LoadContext::LeaveDefault(Tracked& self, const FieldInfo& field) {
  // A discarded value marks a setting as absent, which null could not do, since a file may write
  // null as a value.
  static const nlohmann::json absent(nlohmann::json::value_t::discarded);
  auto scope = Enter(field.name);
  field.read(self, absent, *this);
}

void LoadContext::CheckSettings(const Tracked& self, const TypeInfo& type) {
  if (type.check) type.check(self, *this);
}

void LoadContext::CheckAgainstScene(const Tracked& self, const TypeInfo& type) {
  if (type.checkAgainstScene) type.checkAgainstScene(self, *this);
}

std::string LoadContext::Describe(const nlohmann::json& value) {
  std::string text = value.dump();
  // 57 characters and three dots keep a long value at 60 in the message.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return "the string " + text;
    case nlohmann::json::value_t::boolean:
      return "the value " + text;
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::array:
      return "the list " + text;
    case nlohmann::json::value_t::object:
      return "the object " + text;
    default:
      return "the number " + text;
  }
}

}  // namespace platform
