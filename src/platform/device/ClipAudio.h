#pragma once

#include <memory>
#include <vector>

#include "platform/device/Audio.h"
#include "platform/device/AudioClip.h"
#include "platform/device/SoundDevice.h"
#include "platform/object/Handle.h"

namespace platform {

// Plays clips on a sound device: one sound per clip, made on its first play and freed once the
// clip is gone.
class ClipAudio : public AudioOutput {
 public:
  explicit ClipAudio(std::unique_ptr<SoundDevice> device) : device_(std::move(device)) {}
  ~ClipAudio() override;
  ClipAudio(const ClipAudio&) = delete;
  ClipAudio& operator=(const ClipAudio&) = delete;

  void PlayOneShot(const AudioClip& clip, float volume, float pitch, Vector3 position) override;

 private:
  struct ClipSound {
    Handle<const AudioClip> clip;
    unsigned sound = 0;
  };
  unsigned SoundFor(const AudioClip& clip);
  void DropStaleSounds();

  std::unique_ptr<SoundDevice> device_;
  std::vector<ClipSound> sounds_;
};

}  // namespace platform
