#pragma once

#include <string>

#include "platform/base/NamedError.h"
#include "platform/object/NullReferenceError.h"

namespace platform {

// Bad data found while loading the data directory: file, JSON path and reason.
class DataError : public NamedError {
 public:
  DataError(std::string file, std::string path, std::string reason)
      : NamedError("DataError", file + ": " + (path.empty() ? "/" : path) + ": " + reason),
        file_(std::move(file)),
        path_(std::move(path)),
        reason_(std::move(reason)) {}
  const std::string& File() const { return file_; }
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_;
  std::string path_;
  std::string reason_;
};

}  // namespace platform
