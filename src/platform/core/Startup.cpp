#include "platform/core/Startup.h"

#include "platform/core/Engine.h"

namespace platform {

std::vector<StartupHooks::Hook>& StartupHooks::List() {
  static std::vector<Hook> hooks;
  return hooks;
}

void StartupHooks::Add(Hook hook) {
  List().push_back(hook);
}

void StartupHooks::RunAll() {
  for (Hook hook : List()) Engine::Guard(hook);
}

}  // namespace platform
