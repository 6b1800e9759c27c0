#pragma once

#include <string_view>

namespace platform::services {

// A number of seconds from game.json "services" of the running engine (absent, or no engine:
// the fallback). The data loader has checked that each is a number of seconds >= 0.
float ServiceSeconds(std::string_view key, float fallback);

}  // namespace platform::services
