#include "app/ModuleLog.h"

#include <ostream>

namespace app {

tf_log ModuleLog::ForModule() {
  return {[](void* context, const char* line) {
            const auto& self = *static_cast<const ModuleLog*>(context);
            *self.err << self.messagePrefix << line << '\n';
          },
          this};
}

}  // namespace app
