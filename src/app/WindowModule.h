#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/backends/WindowBackends.h"
#include "platform/device/Audio.h"
#include "platform/device/Display.h"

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
  // the loader's reason, when it cannot, or when its table is of another version.
  const tf_window_backends& Backends();

  // A window over the module; nullptr without a display server. Throws std::runtime_error
  // saying why no window opens. The problems it draws around are lines to the options' log:
  // off the trace, which a window run writes as a headless one does.
  std::unique_ptr<platform::Display> OpenWindow(const platform::DisplayOptions& options);
  // The module's sound device playing the game's clips; nullptr, after a line to `log`, when
  // none opens.
  std::unique_ptr<platform::AudioOutput> OpenAudio(const platform::BackendLog& log);

 private:
  std::string fileName_;
  std::filesystem::path directory_;
  const tf_window_backends* backends_ = nullptr;
};

}  // namespace app
