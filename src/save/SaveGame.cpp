/*
 * Converts the progress record to and from JSON. There are two writers, one building a JSON object
 * and one appending text directly, and their output must stay the same; JsonSaver uses the
 * appending one for saves. The reader checks a member's type and range before it stores the value,
 * so a bad one reaches JsonSaver as an exception.
 */
#include "save/SaveGame.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace {

void ReadInt32(const nlohmann::ordered_json& json, const char* key, std::int32_t& field) {
  const auto member = json.find(key);
  if (member == json.end()) return;
  // Neither a level index nor a count of levels passed is below 0; a negative one would
  // leave every level load failing.
  const bool inRange =
      member->is_number_integer() &&
      (member->is_number_unsigned()
           ? member->get<std::uint64_t>() <=
                 static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
           : member->get<std::int64_t>() >= 0 &&
                 member->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
  // 2147483648, -1, 1.0 and "3" end here. Unsigned values were compared at 64 bits before
  // narrowing, so a huge one cannot wrap into range.
  if (!inRange) {
    throw std::invalid_argument(std::string("member \"") + key +
                                "\" must be a whole number from 0 to 2147483647, found " +
                                member->dump());
  }
  field = member->get<std::int32_t>();
}

}  // namespace

void to_json(nlohmann::ordered_json& json, const SaveGame& save) {
  json = nlohmann::ordered_json{{"Level", save.Level}, {"PassThrough", save.PassThrough}};
}

void AppendJson(const SaveGame& save, std::string& text) {
  const auto append = [&text](std::int32_t n) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so to_chars has room enough.
    char digits[16];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  };
  // A record of level 3 with 2 passed gives {"Level":3,"PassThrough":2}; a key changed here must
  // change in to_json and from_json too.
  text += R"({"Level":)";
  append(save.Level);
  text += R"(,"PassThrough":)";
  append(save.PassThrough);
  text += '}';
}

void from_json(const nlohmann::ordered_json& json, SaveGame& save) {
  // A throw here leaves PassThrough unread; JsonSaver::Read then retries the members one at a
  // time.
  ReadInt32(json, "Level", save.Level);
  ReadInt32(json, "PassThrough", save.PassThrough);
}
