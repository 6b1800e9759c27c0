#pragma once

#include <iosfwd>
#include <string>

#include "platform/backends/WindowBackends.h"

namespace app {

// Where the window module's lines go: `err`, each led by the message prefix, which the module
// never writes itself.
struct ModuleLog {
  std::ostream* err;
  std::string messagePrefix;
  // The module's view of it; valid while this stays where it is.
  tf_log ForModule();
};

}  // namespace app
