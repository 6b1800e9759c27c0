#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/device/AudioClip.h"
#include "platform/device/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/Routine.h"

// Plays one clip at a fixed volume and pitch: the sound of a button, a prompt or a result.
// With an interval it repeats while enabled, from its first frame on: a machine's soft loop,
// which stands still with game time while the game is paused.
class PlaySound : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<PlaySound>& t);
  void Play();
  // Plays on true only: a bool channel's start, not its end.
  void PlayIf(bool play) {
    if (play) Play();
  }

 protected:
  void OnFirstFrame() override;
  void OnEnabled() override;

 private:
  platform::Routine Repeat(float interval);

  platform::Handle<platform::AudioSource> _source;
  platform::Handle<platform::AudioClip> _clip;
  float _volume = 1;
  float _pitch = 1;
  // Seconds between plays of the loop; 0: plays only when asked.
  float _interval = 0;
  bool _started = false;
};
