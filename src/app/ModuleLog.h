#pragma once

#include "platform/backends/WindowBackends.h"
#include "platform/device/Display.h"

namespace app {

// Where the window module's lines go (empty: nowhere).
struct ModuleLog {
  platform::BackendLog write;
  // The module's view of it; valid while this stays where it is.
  tf_log ForModule();
};

}  // namespace app
