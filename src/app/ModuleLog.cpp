/*
 * Adapts a ModuleLog to the callback and context pair that the module logs through.
 */
#include "app/ModuleLog.h"

namespace app {

tf_log ModuleLog::ForModule() {
  return {[](void* context, const char* line) {
            const auto& self = *static_cast<const ModuleLog*>(context);
            if (self.write) self.write(line);
          },
          this};
}

}  // namespace app
