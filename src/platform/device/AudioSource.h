#pragma once

#include <string>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/device/AudioClip.h"
#include "platform/object/Component.h"

namespace platform {

// A place that plays sounds, with its own volume and pitch. Each play writes the trace line
// "sound <Clip> <volume scale> <pitch>" and goes to the installed audio back end.
class AudioSource : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);

  void SetVolume(float volume) { volume_ = volume; }
  float Pitch() const { return pitch_; }
  // Stays on the source for every later play.
  void SetPitch(float pitch) { pitch_ = pitch; }
  // Plays `clip` once at `volumeScale` times the source's volume, overlapping earlier plays.
  void PlayOneShot(const AudioClip& clip, float volumeScale);

 private:
  float volume_ = 1;
  // The trace line, built in the same storage each play, with room for a long clip name and two
  // numbers from the start: the first play, in the middle of a level, takes no heap either.
  static constexpr std::size_t kTraceLineRoom = 96;
  std::string traceLine_ = std::string(kTraceLineRoom, '\0');
  float pitch_ = 1;
};

}  // namespace platform
