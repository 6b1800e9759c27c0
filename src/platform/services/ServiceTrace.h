#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::services {

// The trace line every stand-in writes for each call it receives:
// "sdk <Service> <call> [args as compact JSON]". No arguments (null) writes no JSON.
void TraceCall(std::string_view service, std::string_view call,
               const nlohmann::ordered_json& args = nullptr);

// The same line for arguments given member by member, written straight into the line's reused
// storage rather than built as JSON first, so that a call in play takes nothing from the heap:
// ServiceCallLine("Adjust", "TrackEvent").Text("eventToken", token).Write(). Members read
// exactly as TraceCall writes the object of them. One line at a time.
class ServiceCallLine {
 public:
  ServiceCallLine(std::string_view service, std::string_view call);

  ServiceCallLine& Text(std::string_view key, std::string_view value);
  ServiceCallLine& Number(std::string_view key, float value);
  ServiceCallLine& Json(std::string_view key, const nlohmann::ordered_json& value);
  // The members that follow, up to EndObject, go into an object under `key`.
  ServiceCallLine& BeginObject(std::string_view key);
  ServiceCallLine& EndObject();

  // Closes the arguments and traces the line.
  void Write();

 private:
  ServiceCallLine& Key(std::string_view key);

  std::string& text_;
  bool first_ = true;
};

// Compact JSON whose floats take the trace's number form (1, 0.5), not "1.0".
std::string CompactJson(const nlohmann::ordered_json& value);

}  // namespace platform::services
