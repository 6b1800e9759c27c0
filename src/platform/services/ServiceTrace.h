#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::services {

// The trace line every stand-in writes for each call it receives:
// "sdk <Service> <call> [args as compact JSON]". No arguments (null) writes no JSON.
void TraceCall(std::string_view service, std::string_view call,
               const nlohmann::ordered_json& args = nullptr);

// Compact JSON whose floats take the trace's number form (1, 0.5), not "1.0".
std::string CompactJson(const nlohmann::ordered_json& value);

}  // namespace platform::services
