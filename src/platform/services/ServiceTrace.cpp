#include "platform/services/ServiceTrace.h"

#include "platform/base/Trace.h"

namespace platform::services {

namespace {
void WriteJson(const nlohmann::ordered_json& value, std::string& out) {
  switch (value.type()) {
    case nlohmann::ordered_json::value_t::number_float:
      out += Trace::Format(value.get<float>());
      return;
    case nlohmann::ordered_json::value_t::array: {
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
    case nlohmann::ordered_json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        out += nlohmann::ordered_json(key).dump();
        out += ':';
        WriteJson(item, out);
      }
      out += '}';
      return;
    }
    default:
      out += value.dump();
  }
}
}  // namespace

std::string CompactJson(const nlohmann::ordered_json& value) {
  std::string out;
  WriteJson(value, out);
  return out;
}

void TraceCall(std::string_view service, std::string_view call,
               const nlohmann::ordered_json& args) {
  std::string text(service);
  text += ' ';
  text += call;
  if (!args.is_null()) {
    text += ' ';
    text += CompactJson(args);
  }
  Trace::Line("sdk", text);
}

}  // namespace platform::services
