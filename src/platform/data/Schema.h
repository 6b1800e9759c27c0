#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// A JSON Schema (draft-07) of the whole data format, made from the registered types: every
// component and asset type with its settings (their kinds and defaults) and callable operations,
// the object keys, response-list calls, and each kind of file. The root accepts any file of a
// data directory, telling the kinds apart by their contents; "#/definitions/sceneFile",
// "templateFile", "assetFile", "resourceFile" and "gameFile" each accept one kind. `title` is
// the game's: the platform knows none.
nlohmann::json DataFormatSchema(const std::string& title);

}  // namespace platform
