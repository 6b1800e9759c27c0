/*
 * Fills one constant table with the desktop's factory functions, which stay private to this code
 * and are reached through the table's pointers.
 */
#include "platform/backends/WindowBackends.h"

#include "platform/backends/GlDisplay.h"
#include "platform/backends/OpenAlAudio.h"

namespace platform {
namespace {

std::unique_ptr<Display> OpenWindow(const DisplayOptions& options) {
  if (!GlDisplay::HasDisplayServer()) return nullptr;
  return std::make_unique<GlDisplay>(options);
}

std::unique_ptr<AudioOutput> OpenAudio(std::ostream& err, std::string_view messagePrefix) {
  return OpenAlAudio::Open(err, messagePrefix);
}

// A desktop has no haptics.
std::unique_ptr<HapticsOutput> OpenHaptics() {
  return nullptr;
}

constexpr WindowBackends kBackends{&OpenWindow, &OpenAudio, &OpenHaptics};

}  // namespace
}  // namespace platform

extern "C" const platform::WindowBackends* tf_window_backends() {
  // The table has static storage: callers must not free it, and it lasts as long as the module
  // stays loaded.
  return &platform::kBackends;
}
