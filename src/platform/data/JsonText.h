#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// How deep arrays and objects may nest in a file the game reads. The shipped levels nest
// under 20 deep; the loader, the copy and the printing of values recurse once a level, so the
// limit is what keeps a hostile file from overflowing the stack.
constexpr std::size_t kMaxJsonNesting = 256;

// The byte offset at which `text` opens its (limit + 1)th nested array or object, or npos
// when it nests no deeper than `limit`. Strings are skipped; the text need not be valid JSON.
std::size_t FindTooDeepNesting(std::string_view text, std::size_t limit = kMaxJsonNesting);

// JSON as the project writes it for people: `indent` spaces a level, a list of numbers (a vector,
// a colour) on one line, "[0, 3.7, -11]", and so any other list of plain values that fits in
// 100 columns.
std::string WriteJson(const nlohmann::json& value, int indent = 1);

// "line 3, column 14" of a byte offset in `text`.
std::string LineAndColumn(std::string_view text, std::size_t offset);

}  // namespace platform
