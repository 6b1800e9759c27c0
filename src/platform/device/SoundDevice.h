#pragma once

#include <cstddef>

namespace platform {

// A sound device that plays sample buffers: what a back end gives, knowing nothing of clips.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  // Mono samples in [-1, 1] at `rate`; 0 when no sound was made.
  virtual unsigned MakeSound(const float* samples, std::size_t count, int rate) = 0;
  // Stops every play of the sound and frees it.
  virtual void FreeSound(unsigned sound) = 0;
  // Starts the sound once, over whatever is already playing; `pitch` scales the playback rate.
  virtual void PlaySound(unsigned sound, float volume, float pitch) = 0;
};

}  // namespace platform
