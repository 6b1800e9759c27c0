#pragma once

#include <string_view>

namespace platform {
class Engine;
}

namespace platform::services {

// A number of seconds from the engine's game.json "services" (absent: the fallback). The data
// loader has checked that each is a number of seconds >= 0.
float ServiceSeconds(const Engine& engine, std::string_view key, float fallback);

}  // namespace platform::services
