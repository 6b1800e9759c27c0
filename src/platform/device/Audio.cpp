/*
 * Keeps one audio back end per thread, so installing one leaves other threads' untouched.
 */
#include "platform/device/Audio.h"

namespace platform {

std::unique_ptr<AudioOutput>& Audio::OutputSlot() {
  thread_local std::unique_ptr<AudioOutput> output;
  return output;
}

void Audio::Install(std::unique_ptr<AudioOutput> output) {
  OutputSlot() = std::move(output);
}

}  // namespace platform
