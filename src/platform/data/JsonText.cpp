#include "platform/data/JsonText.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// What each byte is to the scan; most bytes are none of these and cost one look-up.
enum Byte : unsigned char { kOther, kQuote, kEscape, kOpen, kClose };
constexpr std::array<unsigned char, 256> kBytes = [] {
  std::array<unsigned char, 256> bytes{};
  bytes['"'] = kQuote;
  bytes['\\'] = kEscape;
  bytes['['] = bytes['{'] = kOpen;
  bytes[']'] = bytes['}'] = kClose;
  return bytes;
}();

}  // namespace

std::size_t FindTooDeepNesting(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char kind = kBytes[bytes[i]];
    if (kind == kOther) continue;
    if (inString) {
      if (kind == kEscape)
        ++i;
      else if (kind == kQuote)
        inString = false;
    } else if (kind == kQuote) {
      inString = true;
    } else if (kind == kOpen) {
      if (++depth > limit) return i;
    } else if (kind == kClose && depth > 0) {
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
