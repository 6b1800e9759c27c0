#pragma once

#include <filesystem>
#include <string>

#include "platform/backends/WindowBackends.h"

namespace app {

// The window module, loaded on first use, so that a run without a window loads none of the
// window, GL and audio libraries. It is never unloaded: what it made (the sound device installed
// for the process) may outlive this object.
class WindowModule {
 public:
  // `fileName` in `directory`; without one, in the running binary's directory
  // (/proc/self/exe's), never one named by the command line or the environment.
  explicit WindowModule(std::string fileName, std::filesystem::path directory = {});

  // Loads the module on the first call. Throws std::runtime_error, one line naming the file and
  // the loader's reason, when it cannot.
  const platform::WindowBackends& Backends();

 private:
  std::string fileName_;
  std::filesystem::path directory_;
  const platform::WindowBackends* backends_ = nullptr;
};

}  // namespace app
