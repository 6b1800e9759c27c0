/*
 * Calls the start-up hooks in turn, each under a Guard of its own.
 */
#include "platform/core/Startup.h"

#include "platform/base/Boundary.h"

namespace platform {

void RunStartupHooks(Engine& engine, std::span<const StartupHook> hooks) {
  for (StartupHook hook : hooks) Guard([&] { hook(engine); });
}

}  // namespace platform
