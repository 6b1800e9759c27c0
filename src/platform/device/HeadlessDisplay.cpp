#include "platform/device/HeadlessDisplay.h"

#include <chrono>
#include <stdexcept>

namespace platform {

void HeadlessDisplay::Draw(const DrawList& list) {
  // Copied into the room of the last list, so keeping a steady frame allocates nothing.
  drawn_ = list;
  ++draws_;
}

void HeadlessDisplay::SaveScreenshot(const std::string& file) {
  throw std::runtime_error("cannot save the screenshot \"" + file +
                           "\": a run without a window draws no pixels");
}

double HeadlessDisplay::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
