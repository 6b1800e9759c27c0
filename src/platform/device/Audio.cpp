/*
 * Keeps the audio back end in the state of the current RunContext; installing another destroys the
 * one that slot held.
 */
#include "platform/device/Audio.h"

#include "platform/base/RunContext.h"

namespace platform {

namespace {
struct InstalledAudio {
  std::unique_ptr<AudioOutput> output;
};
}  // namespace

std::unique_ptr<AudioOutput>& Audio::OutputSlot() {
  return RunContext::Current().State<InstalledAudio>().output;
}

void Audio::Install(std::unique_ptr<AudioOutput> output) {
  OutputSlot() = std::move(output);
}

}  // namespace platform
