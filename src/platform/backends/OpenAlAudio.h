#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/SoundDevice.h"

namespace platform {

// The default OpenAL device: one buffer per sound and a small pool of voices, so plays overlap.
class OpenAlAudio : public SoundDevice {
 public:
  // nullptr, with the reason in `whyNot`, when the machine has no audio device.
  static std::unique_ptr<OpenAlAudio> Open(std::string& whyNot);
  OpenAlAudio(ALCdevice* device, ALCcontext* context);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  unsigned MakeSound(const float* samples, std::size_t count, int rate) override;
  void FreeSound(unsigned sound) override;
  void PlaySound(unsigned sound, float volume, float pitch) override;

 private:
  ALuint FreeVoice();

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> voices_;
  std::size_t nextVoice_ = 0;
  std::vector<ALuint> buffers_;
};

}  // namespace platform
