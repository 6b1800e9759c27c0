#pragma once

#include <memory>

#include "platform/base/Math.h"

namespace platform {

class AudioClip;

// An audio back end: mixes one-shot plays into the device's output. A back end for real
// hardware implements this and installs itself with Audio::Install; without one the game is
// silent and only the trace hears it.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts `clip` once, over whatever is already playing. `volume` is the source's volume times
  // the play's volume scale; `pitch` scales the playback rate (and so the length).
  virtual void PlayOneShot(const AudioClip& clip, float volume, float pitch, Vector3 position) = 0;
};

// Where audio sources send their plays.
class Audio {
 public:
  // Replaces the back end; nullptr leaves only the trace.
  static void Install(std::unique_ptr<AudioOutput> output);
  static AudioOutput* Output() { return OutputSlot().get(); }

 private:
  static std::unique_ptr<AudioOutput>& OutputSlot();
};

}  // namespace platform
