#pragma once

#include <string>

#include "platform/base/NamedError.h"

namespace platform {

// A read of a reference that is unset or whose target is gone.
class NullReferenceError : public NamedError {
 public:
  explicit NullReferenceError(const std::string& what) : NamedError("NullReferenceError", what) {}
};

}  // namespace platform
