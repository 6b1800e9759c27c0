/*
 * Works on raw JSON text without parsing it, to measure nesting and to turn byte offsets into
 * readable positions.
 */
#include "platform/data/JsonText.h"

#include <algorithm>

namespace platform {

std::size_t FindTooDeepNesting(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // A backslash skips the next character, so an escaped quote doesn't end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

std::string LineAndColumn(std::string_view text, std::size_t offset) {
  const std::size_t at = std::min(offset, text.size());
  const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
  const auto lastBreak = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const auto column = lastBreak == std::string_view::npos ? at + 1 : at - lastBreak;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace platform
