#pragma once

#include <vector>

#include "platform/base/Concat.h"

namespace platform {

// Static operations the platform runs at application start, before the first scene loads.
class StartupHooks {
 public:
  using Hook = void (*)();
  static void Add(Hook hook);
  static void RunAll();

 private:
  static std::vector<Hook>& List();
};

// Registers a hook from a .cpp file: TF_STARTUP_HOOK(InitializeSDK::Initialize);
#define TF_STARTUP_HOOK(fn)                                   \
  static const bool TF_CONCAT(tfStartupHook, __LINE__) = [] { \
    ::platform::StartupHooks::Add(&fn);                       \
    return true;                                              \
  }()

}  // namespace platform
