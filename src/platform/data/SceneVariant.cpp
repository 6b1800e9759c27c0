/*
 * Applies a variant scene's overrides to a copy of its base scene. ApplyOverrides takes the
 * overrides one by one: Resolve walks the key through the JSON and returns a Target, through which
 * the value is then written or erased, so each key is resolved against what the earlier ones left.
 * The list of sites records where values landed and is corrected when a removal takes away or
 * shifts part of the scene. Resolve reports a bad key as std::invalid_argument, which
 * ApplyOverrides turns into a DataError with the file and the override's path.
 */
#include "platform/data/SceneVariant.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/data/Errors.h"

namespace platform {

namespace {

// The object keys a variant may set on an object that does not write them yet.
bool IsObjectKey(std::string_view key) {
  // Keys left out here, such as "name" and "layer", can be overridden only where the scene already
  // writes them.
  return key == "active" || key == "position" || key == "rotation" || key == "scale" ||
         key == "components" || key == "children";
}

struct Segment {
  std::string name;
  std::size_t nth = 0;
};

// "Hole[2]" -> {"Hole", 2}; nullopt for a malformed one.
std::optional<Segment> ParseSegment(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Segment s;
  if (text.back() != ']') {
    s.name = std::string(text);
    return s;
  }
  const std::size_t open = text.rfind('[');
  if (open == std::string_view::npos || open == 0) return std::nullopt;
  // "Hole[2]" has 7 characters and its bracket at 4, so one digit is read from position 5. "[2]"
  // fails for want of a name, "Hole[]" and "Hole[2x]" because the digits must be present and used
  // up entirely.
  const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), s.nth);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  s.name = std::string(text.substr(0, open));
  return s;
}

// The index in `list` of the nth entry whose `field` is `name`.
std::optional<std::size_t> FindNth(const nlohmann::json& list, const char* field,
                                   const Segment& s) {
  if (!list.is_array()) return std::nullopt;
  std::size_t seen = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    if (!entry.is_object()) continue;
    const auto f = entry.find(field);
    if (f == entry.end() || !f->is_string() || *f != s.name) continue;
    // Only matching entries count, so nth 2 returns the third match whatever lies between.
    if (seen++ == s.nth) return i;
  }
  return std::nullopt;
}

std::string Shown(const Segment& s) {
  return s.nth ? s.name + "[" + std::to_string(s.nth) + "]" : s.name;
}

// What an override key names: the JSON holding it (an object or a list), the key or index there,
// and the JSON path to it.
struct Target {
  nlohmann::json* holder = nullptr;
  std::string key;        // when the holder is an object
  std::size_t index = 0;  // when it is a list
  std::string at;
  // False only for an object key that is not written yet: setting it adds the key, removing it is
  // an error.
  bool exists = true;
};

Target Resolve(nlohmann::json& scene, std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t slash = path.find('/', from);
    // On the last part slash is npos, and substr cuts the huge length down to the end of the path.
    parts.push_back(path.substr(from, slash - from));
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  // Throws every time, so the code after each call may rely on the condition that was tested.
  const auto fail = [](const std::string& reason) -> Target {
    throw std::invalid_argument(reason);
  };

  auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array()) fail("the scene it varies has no objects");
  const auto first = ParseSegment(parts[0]);
  if (!first) fail("\"" + std::string(parts[0]) + "\" is no object name");
  const auto root = FindNth(*objects, "name", *first);
  if (!root) fail("no object \"" + Shown(*first) + "\" at the top of the scene");

  Target t{&*objects, "", *root, "/objects/" + std::to_string(*root)};
  std::string walked = Shown(*first);
  // Object: the step names a child, a component or an object key; value: keys and indices.
  bool inObject = true;
  for (std::size_t p = 1; p < parts.size(); ++p) {
    // Only the last part may produce a target that does not exist yet, so operator[] never adds a
    // null key here.
    nlohmann::json& node = t.holder->is_array() ? (*t.holder)[t.index] : (*t.holder)[t.key];
    const bool last = p + 1 == parts.size();
    const std::string_view part = parts[p];
    if (inObject) {
      const auto seg = ParseSegment(part);
      if (!seg) fail("\"" + std::string(part) + "\" is no name");
      // The order decides clashes: a child named "Button" hides a component of type Button, and
      // both come before the object's own keys.
      if (auto children = node.find("children"); children != node.end())
        if (const auto i = FindNth(*children, "name", *seg)) {
          t = {&*children, "", *i, t.at + "/children/" + std::to_string(*i)};
          walked += "/" + Shown(*seg);
          continue;
        }
      if (auto components = node.find("components"); components != node.end())
        if (const auto i = FindNth(*components, "type", *seg)) {
          t = {&*components, "", *i, t.at + "/components/" + std::to_string(*i)};
          inObject = false;
          continue;
        }
      if (seg->nth == 0 && (node.contains(seg->name) || (last && IsObjectKey(seg->name)))) {
        t = {&node, seg->name, 0, t.at + "/" + seg->name, node.contains(seg->name)};
        inObject = false;
        continue;
      }
      fail("\"" + walked + "\" has no child, component or setting \"" + std::string(part) + "\"");
    }
    if (!t.exists) fail("\"" + std::string(parts[p - 1]) + "\" is not set in the scene it varies");
    if (node.is_object()) {
      const std::string key(part);
      const bool there = node.contains(key);
      // A setting the scene leaves at its default may be set; deeper steps need it there.
      if (!there && !(last && parts.size() >= 3)) fail("no setting \"" + key + "\" to override");
      t = {&node, key, 0, t.at + "/" + key, there};
      continue;
    }
    if (node.is_array()) {
      // The index must be below the current size, so an override can replace or remove an entry
      // but not append one: a list of 3 takes 0 to 2.
      std::size_t i = 0;
      const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), i);
      if (part.empty() || ec != std::errc() || end != part.data() + part.size() || i >= node.size())
        fail("\"" + std::string(part) + "\" is no index of a list of " +
             std::to_string(node.size()));
      t = {&node, "", i, t.at + "/" + std::to_string(i)};
      continue;
    }
    fail("\"" + std::string(parts[p - 1]) + "\" holds " + node.dump() + ", nothing to step into");
  }
  return t;
}

}  // namespace

// The character after the prefix must be a slash, or "/objects/10" would count as inside
// "/objects/1".
bool PathWithin(std::string_view at, std::string_view prefix) {
  return at.substr(0, prefix.size()) == prefix &&
         (at.size() == prefix.size() || at[prefix.size()] == '/');
}

bool IsVariant(const nlohmann::json& scene) {
  return scene.is_object() && scene.contains("variantOf");
}

std::string VariantBase(const nlohmann::json& variant, const std::string& file) {
  const auto base = variant.find("variantOf");
  if (base == variant.end() || !base->is_string() || base->get<std::string>().empty())
    throw DataError(file, "/variantOf", "expected the name of the scene this one varies");
  return base->get<std::string>();
}

// "Line/Part0" gives "/overrides/Line~1Part0". Going character by character keeps the '~' of an
// inserted "~1" from being escaped again.
std::string OverridePath(std::string_view key) {
  std::string out = "/overrides/";
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

nlohmann::json ApplyOverrides(const nlohmann::json& base, const nlohmann::json& variant,
                              const std::string& file, std::vector<OverrideSite>& sites) {
  for (const auto& [key, value] : variant.items())
    if (key != "variantOf" && key != "overrides")
      throw DataError(file, "/" + key,
                      "unknown key \"" + key + "\" in a variant (expected variantOf, overrides)");
  nlohmann::json scene = base;
  const auto overrides = variant.find("overrides");
  if (overrides == variant.end()) return scene;
  if (!overrides->is_object())
    throw DataError(file, "/overrides", "expected an object of \"<path>\": value");
  for (const auto& [key, value] : overrides->items()) {
    try {
      Target t = Resolve(scene, key);
      // For a key that is not there yet, operator[] on the holding object adds it.
      if (!value.is_null()) {
        (t.holder->is_array() ? (*t.holder)[t.index] : (*t.holder)[t.key]) = value;
        sites.push_back({t.at, key});
        continue;
      }
      if (!t.exists) throw std::invalid_argument("nothing there to remove");
      if (t.holder->is_object()) {
        t.holder->erase(t.key);
        std::erase_if(sites, [&](const OverrideSite& s) { return PathWithin(s.at, t.at); });
        continue;
      }
      t.holder->erase(t.index);
      // Later entries of the list move up one: so do the sites in them.
      const std::string list = t.at.substr(0, t.at.rfind('/'));
      // This must come before the shift: with entry 2 removed, a site in entry 3 moves to 2 and
      // would then match the removed path and be lost.
      std::erase_if(sites, [&](const OverrideSite& s) { return PathWithin(s.at, t.at); });
      for (OverrideSite& s : sites) {
        // A site on the list itself carries no index to lower.
        if (!PathWithin(s.at, list) || s.at.size() == list.size()) continue;
        const std::size_t from = list.size() + 1;
        // After "/objects/2" is removed, "/objects/5/name" has from 9 and end 10, so 5 becomes 4
        // and "/name" is kept. When the site ends at its index, find gives npos and min turns that
        // into the size.
        const std::size_t end = std::min(s.at.find('/', from), s.at.size());
        const std::size_t index = std::stoul(s.at.substr(from, end - from));
        if (index > t.index) s.at = list + "/" + std::to_string(index - 1) + s.at.substr(end);
      }
    } catch (const std::invalid_argument& e) {
      throw DataError(file, OverridePath(key), e.what());
    }
  }
  return scene;
}

}  // namespace platform
