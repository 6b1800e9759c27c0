#pragma once

#include <string>

namespace platform {

class LoadContext;

// A file of the data directory named by data ("sprites/star.png", "sounds/pop.wav"). The name
// must stay inside the data directory (no absolute path, no ".."), so a level file cannot point
// the game at anything else on the machine. Fails the load, naming the value, when the file is
// missing or escapes; returns the full path.
std::string ResolveDataFile(const std::string& relative, LoadContext& ctx);

}  // namespace platform
