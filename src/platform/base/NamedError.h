#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An error that names its own type for the failure boundary's line "<TypeName>: <message>",
// so the boundary knows no error class of the layers above it.
class NamedError : public std::runtime_error {
 public:
  NamedError(const char* typeName, const std::string& what)
      : std::runtime_error(what), typeName_(typeName) {}
  const char* TypeName() const { return typeName_; }

 private:
  const char* typeName_;
};

}  // namespace platform
