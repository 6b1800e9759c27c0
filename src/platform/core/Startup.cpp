#include "platform/core/Startup.h"

#include "platform/core/Boundary.h"

namespace platform {

std::vector<StartupHooks::Hook>& StartupHooks::List() {
  static std::vector<Hook> hooks;
  return hooks;
}

void StartupHooks::Add(Hook hook) {
  List().push_back(hook);
}

void StartupHooks::RunAll() {
  for (Hook hook : List()) Guard(hook);
}

}  // namespace platform
