#pragma once

#include <iosfwd>
#include <memory>
#include <string_view>

#include "platform/device/Audio.h"
#include "platform/device/Display.h"
#include "platform/device/Haptics.h"

namespace platform {

// What the window module (the window, GL and audio back ends, built as a loadable module beside
// the binary) gives the runner: its one entry returns this table. The module calls the engine's
// code in the binary that loaded it, so both must come from the same build.
struct WindowBackends {
  // nullptr without a display server; throws std::runtime_error saying why no window opens.
  std::unique_ptr<Display> (*openWindow)(const DisplayOptions& options);
  // nullptr when no sound device opens, said on `err` in lines led by `messagePrefix`.
  std::unique_ptr<AudioOutput> (*openAudio)(std::ostream& err, std::string_view messagePrefix);
  // nullptr where the device has none: the trace alone feels them.
  std::unique_ptr<HapticsOutput> (*openHaptics)();
};

}  // namespace platform

// The module's entry, looked up by this name.
inline constexpr const char* kWindowBackendsEntry = "tf_window_backends";
extern "C" const platform::WindowBackends* tf_window_backends();
