#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Where one override of a variant scene landed in the scene it loads as: the JSON path there,
// and the override's key as the variant file writes it.
struct OverrideSite {
  std::string at;
  std::string key;
};

// A scene file that varies another: {"variantOf": "<scene>", "overrides": {"<path>": value}}.
// Each key is an object path from the scene root ("Line/Part0"), then a component by its type
// or a key of the object ("position", "active"), then keys or list indices inside that value,
// joined by '/'; a name may end in "[n]" for the n-th (from 0) of that name. A null value removes
// what the key names (an object, a component, a setting); anything else replaces it.
bool IsVariant(const nlohmann::json& scene);
// The name of the scene a variant varies.
std::string VariantBase(const nlohmann::json& variant, const std::string& file);

// The scene `variant` stands for: `base` (already resolved) with the overrides applied, in key
// order. Throws DataError naming `file`, the override's JSON path and the reason. `sites` gets
// where each override that sets a value landed, for placing later errors back in the file.
nlohmann::json ApplyOverrides(const nlohmann::json& base, const nlohmann::json& variant,
                              const std::string& file, std::vector<OverrideSite>& sites);

// Whether the JSON path `at` is `prefix` or lies inside it.
bool PathWithin(std::string_view at, std::string_view prefix);

// "/overrides/<key>" with the key escaped as a JSON path segment.
std::string OverridePath(std::string_view key);

}  // namespace platform
