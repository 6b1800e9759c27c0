#include "save/SaveGame.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/WholeNumber.h"

namespace {

void ReadInt32(const nlohmann::ordered_json& json, const char* key, std::int32_t& field) {
  const auto member = json.find(key);
  if (member == json.end()) return;
  // Neither a level index nor a count of levels passed is below 0; a negative one would
  // leave every level load failing. Written as the data files write numbers (`4.0`, `1e2`).
  const auto value = platform::WholeNumberIn(*member, 0, std::numeric_limits<std::int32_t>::max());
  if (!value) {
    throw std::invalid_argument(std::string("member \"") + key +
                                "\" must be a whole number from 0 to 2147483647, found " +
                                member->dump());
  }
  field = static_cast<std::int32_t>(*value);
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
