/*
 * Composes the "sdk" trace lines in one string per run, which is reused from line to line.
 * TraceCall writes a whole JSON value through WriteJson, while ServiceCallLine appends member by
 * member and sends the line off in Write(). Both use the same string and number writers, which
 * keeps their output alike. Since the string is shared, a line has to be finished before the next
 * is begun.
 */
#include "platform/services/ServiceTrace.h"

#include <charconv>

#include "platform/base/RunContext.h"
#include "platform/base/Trace.h"

namespace platform::services {

namespace {

// The text nlohmann's dump gives a string (no ASCII escaping), written straight into `out`.
// Text beyond ASCII goes through dump itself, which also checks that it is UTF-8.
void AppendString(std::string_view text, std::string& out) {
  // The whole text is scanned before the opening quote is written, so dump's result, which brings
  // its own quotes, never follows half-written output.
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      out += nlohmann::ordered_json(text).dump();
      return;
    }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Control characters without a short form take four hex digits, high nibble first: 0x1f
        // ends in 001f.
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

template <class Number>
void AppendNumber(Number n, std::string& out) {
  // The longest 64-bit integers take 20 characters, sign included, so to_chars cannot run out of
  // room and its error code is not looked at.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// Builds the text in `out` itself, without the temporary strings of dump, so that a service
// call in play takes nothing from the heap once the line's storage has grown.
void WriteJson(const nlohmann::ordered_json& value, std::string& out) {
  using Type = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case Type::number_float:
      // The stored double is narrowed to float first, so digits beyond a float's precision do not
      // reach the text.
      out += Trace::Format(value.get<float>());
      return;
    case Type::number_integer:
      AppendNumber(value.get<std::int64_t>(), out);
      return;
    case Type::number_unsigned:
      AppendNumber(value.get<std::uint64_t>(), out);
      return;
    case Type::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Type::null:
      out += "null";
      return;
    case Type::string:
      AppendString(value.get_ref<const std::string&>(), out);
      return;
    case Type::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        WriteJson(item, out);
      }
      out += ']';
      return;
    }
    case Type::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendString(key, out);
        out += ':';
        WriteJson(item, out);
      }
      out += '}';
      return;
    }
    default:
      // Binary and discarded values are what is left for the library's own form.
      out += value.dump();
  }
}

// One line's storage for every call, with room for the longest the services write.
struct LineStorage {
  LineStorage() { text.reserve(512); }
  std::string text;
};
// Hands every caller in a run the same string, so beginning a line overwrites the one before it.
std::string& LineRoom() {
  return RunContext::Current().State<LineStorage>().text;
}

}  // namespace

// Builds in a string of its own, so the result is unaffected by later trace calls and does not
// disturb a line in progress.
std::string CompactJson(const nlohmann::ordered_json& value) {
  std::string out;
  WriteJson(value, out);
  return out;
}

void TraceCall(std::string_view service, std::string_view call,
               const nlohmann::ordered_json& args) {
  std::string& text = LineRoom();
  text.assign(service);
  text += ' ';
  text += call;
  if (!args.is_null()) {
    text += ' ';
    WriteJson(args, text);
  }
  Trace::Line("sdk", text);
}

ServiceCallLine::ServiceCallLine(std::string_view service, std::string_view call)
    : text_(LineRoom()) {
  text_.assign(service);
  text_ += ' ';
  text_ += call;
  // Opened at once, so a line without members ends in {}, whereas TraceCall with null writes no
  // JSON.
  text_ += " {";
}

ServiceCallLine& ServiceCallLine::Key(std::string_view key) {
  // first_ speaks of the innermost open object only: its first key takes no comma, each later one
  // does.
  if (!first_) text_ += ',';
  first_ = false;
  AppendString(key, text_);
  text_ += ':';
  return *this;
}

ServiceCallLine& ServiceCallLine::Text(std::string_view key, std::string_view value) {
  Key(key);
  AppendString(value, text_);
  return *this;
}

ServiceCallLine& ServiceCallLine::Number(std::string_view key, float value) {
  Key(key);
  text_ += Trace::Format(value);
  return *this;
}

ServiceCallLine& ServiceCallLine::Json(std::string_view key, const nlohmann::ordered_json& value) {
  Key(key);
  WriteJson(value, text_);
  return *this;
}

ServiceCallLine& ServiceCallLine::BeginObject(std::string_view key) {
  Key(key);
  text_ += '{';
  first_ = true;
  return *this;
}

ServiceCallLine& ServiceCallLine::EndObject() {
  text_ += '}';
  // The enclosing object now holds at least the one just closed, so its next key needs a comma
  // even if the inner object stayed empty. That is why one flag is enough for any nesting.
  first_ = false;
  return *this;
}

// Adds only the brace that matches the constructor's, so each BeginObject must have had its
// EndObject by now.
void ServiceCallLine::Write() {
  text_ += '}';
  Trace::Line("sdk", text_);
}

}  // namespace platform::services
