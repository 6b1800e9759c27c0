#pragma once

#include "game/feedback/RandomSound.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/device/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/Routine.h"

namespace Quorvel::Pellatrix {

// Plays the next clip of a RandomSound at a random volume and pitch, then ignores requests for
// minSoundsDelay seconds so quick repeats do not pile up.
class PlayRandomSound : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<PlayRandomSound>& t);

  // Switches to `source` for this and later plays, then plays if ready.
  void Play(platform::AudioSource* source);
  void Play();
  void ResetSequence() { sound->Reset(); }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override { canPlay = true; }

 private:
  void PlayNext();
  platform::Routine ReEnable(float delay);

  platform::Handle<platform::AudioSource> _source;
  platform::Handle<RandomSound> sound;
  float minVolume = 1;
  float maxVolume = 1;
  float minPitch = 1;
  float maxPitch = 1;
  float minSoundsDelay = 0.25f;
  bool canPlay = false;
};

}  // namespace Quorvel::Pellatrix
