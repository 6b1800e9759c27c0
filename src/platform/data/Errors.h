#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A read of a reference that is unset or whose target is gone.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bad data found while loading the data directory: file, JSON path and reason.
class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string path, std::string reason)
      : std::runtime_error(file + ": " + (path.empty() ? "/" : path) + ": " + reason),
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

// The name an error log line gives a caught failure: "<TypeName>: <message>".
const char* ErrorTypeName(const std::exception& e);

}  // namespace platform
