#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

// The player's progress, kept in the save file.
struct SaveGame {
  std::int32_t Level = 0;        // the level scene the level manager loaded last
  std::int32_t PassThrough = 0;  // levels passed so far
};

// {"Level":..,"PassThrough":..} in that order. Reading matches members by key, leaves a
// missing one at 0, ignores others, and throws std::invalid_argument for a member that is not
// a whole number from 0 to the largest 32-bit one (written as the data files write one: `4`,
// `4.0`, `4e0`).
void to_json(nlohmann::ordered_json& json, const SaveGame& save);
// Appends the text dump gives to_json's object, without the heap once `text` has room.
void AppendJson(const SaveGame& save, std::string& text);
void from_json(const nlohmann::ordered_json& json, SaveGame& save);
