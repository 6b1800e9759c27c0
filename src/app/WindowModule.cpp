#include "app/WindowModule.h"

#include <dlfcn.h>

#include <stdexcept>
#include <system_error>
#include <utility>

namespace app {

namespace {

std::filesystem::path BinaryDirectory() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    throw std::runtime_error("cannot find the running binary (/proc/self/exe): " + error.message());
  return binary.parent_path();
}

// The loader's reason for the last failure, or `fallback` when it gives none.
std::string LoaderError(const char* fallback) {
  const char* reason = dlerror();
  return reason ? reason : fallback;
}

}  // namespace

WindowModule::WindowModule(std::string fileName, std::filesystem::path directory)
    : fileName_(std::move(fileName)), directory_(std::move(directory)) {}

const platform::WindowBackends& WindowModule::Backends() {
  if (backends_) return *backends_;
  const std::string file =
      ((directory_.empty() ? BinaryDirectory() : directory_) / fileName_).string();
  // Bound at once, so that a missing library is this error and not a crash in the first frame.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    throw std::runtime_error("cannot load the window module " + file + ": " +
                             LoaderError("no reason given"));
  dlerror();
  void* entry = dlsym(handle, kWindowBackendsEntry);
  if (!entry) {
    const std::string reason = LoaderError("the entry is null");
    dlclose(handle);
    throw std::runtime_error("the window module " + file + " has no " + kWindowBackendsEntry +
                             ": " + reason);
  }
  const platform::WindowBackends* backends =
      reinterpret_cast<decltype(&tf_window_backends)>(entry)();
  if (!backends) throw std::runtime_error("the window module " + file + " gave no back ends");
  backends_ = backends;
  return *backends_;
}

}  // namespace app
