#include "platform/data/JsonText.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

// What each byte is to the scan outside strings; most bytes are none of these and cost one
// look-up.
enum Byte : unsigned char { kOther, kQuote, kOpen, kClose };
constexpr std::array<unsigned char, 256> kBytes = [] {
  std::array<unsigned char, 256> bytes{};
  bytes['"'] = kQuote;
  bytes['['] = bytes['{'] = kOpen;
  bytes[']'] = bytes['}'] = kClose;
  return bytes;
}();

}  // namespace

std::size_t FindTooDeepNesting(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* p = begin; p < end; ++p) {
    const unsigned char kind = kBytes[static_cast<unsigned char>(*p)];
    if (kind == kOther) continue;
    if (kind == kQuote) {
      // The string ends at the next quote after an even run of backslashes; the run cannot
      // reach back past the opening quote.
      for (;;) {
        p = static_cast<const char*>(
            std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
        if (!p) return std::string_view::npos;
        const char* run = p;
        while (run[-1] == '\\') --run;
        if ((p - run) % 2 == 0) break;
      }
    } else if (kind == kOpen) {
      if (++depth > limit) return static_cast<std::size_t>(p - begin);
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

namespace {
// Where a list of names or texts written on one line would run past, it takes a line each.
constexpr std::size_t kWidth = 100;

// Whether a list of plain values whose "[" stands at `column` goes on one line: a list of
// numbers always does.
bool OnOneLine(const nlohmann::json& list, std::size_t column) {
  if (std::all_of(list.begin(), list.end(), [](const auto& v) { return v.is_number(); }))
    return true;
  std::size_t width = column + 2;  // "[" and the "," after "]"
  for (const auto& v : list) width += v.dump().size() + 2;
  return width <= kWidth;
}

void Write(const nlohmann::json& value, int indent, int level, std::size_t column,
           std::string& out) {
  const std::string pad(static_cast<std::size_t>(indent * (level + 1)), ' ');
  const std::string end(static_cast<std::size_t>(indent * level), ' ');
  if (value.is_object() && !value.empty()) {
    out += "{\n";
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      const std::string head = pad + nlohmann::json(key).dump() + ": ";
      out += head;
      Write(item, indent, level + 1, head.size(), out);
    }
    out += "\n" + end + "}";
    return;
  }
  if (value.is_array() && !value.empty()) {
    const bool plain = std::none_of(value.begin(), value.end(),
                                    [](const nlohmann::json& v) { return v.is_structured(); });
    const bool oneLine = plain && OnOneLine(value, column);
    out += oneLine ? "[" : "[\n";
    bool first = true;
    for (const auto& item : value) {
      if (!first) out += oneLine ? ", " : ",\n";
      first = false;
      if (!oneLine) out += pad;
      Write(item, indent, level + 1, pad.size(), out);
    }
    out += oneLine ? "]" : "\n" + end + "]";
    return;
  }
  out += value.dump();
}
}  // namespace

std::string WriteJson(const nlohmann::json& value, int indent) {
  std::string out;
  Write(value, indent, 0, 0, out);
  return out;
}

}  // namespace platform
