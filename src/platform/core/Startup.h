#pragma once

#include <span>

namespace platform {

class Engine;

// An operation the application runs once at start, before the first scene loads, on the engine
// it is handed. The app's wiring lists the hooks in the order they run.
using StartupHook = void (*)(Engine& engine);

// Runs each hook in order, each at the failure boundary.
void RunStartupHooks(Engine& engine, std::span<const StartupHook> hooks);

}  // namespace platform
