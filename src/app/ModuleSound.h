#pragma once

#include <memory>

#include "app/ModuleLog.h"
#include "platform/backends/WindowBackends.h"
#include "platform/device/SoundDevice.h"

namespace app {

// The module's sound device, seen as a sound device of the engine's.
class ModuleSound : public platform::SoundDevice {
 public:
  // Takes the device; `log` must stay where it is while the device is open.
  ModuleSound(const tf_window_backends& backends, tf_audio* audio, std::unique_ptr<ModuleLog> log)
      : backends_(backends), audio_(audio), log_(std::move(log)) {}
  ~ModuleSound() override { backends_.close_audio(audio_); }
  ModuleSound(const ModuleSound&) = delete;
  ModuleSound& operator=(const ModuleSound&) = delete;

  unsigned MakeSound(const float* samples, std::size_t count, int rate) override {
    return backends_.make_sound(audio_, samples, count, rate);
  }
  void FreeSound(unsigned sound) override { backends_.free_sound(audio_, sound); }
  void PlaySound(unsigned sound, float volume, float pitch) override {
    backends_.play_sound(audio_, sound, volume, pitch);
  }

 private:
  const tf_window_backends& backends_;
  tf_audio* audio_;
  std::unique_ptr<ModuleLog> log_;
};

}  // namespace app
