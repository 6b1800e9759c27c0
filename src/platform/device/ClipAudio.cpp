/*
 * Pairs each played clip with its device sound, so later plays reuse the sound without passing the
 * samples again.
 */
#include "platform/device/ClipAudio.h"

namespace platform {

ClipAudio::~ClipAudio() {
  for (const ClipSound& s : sounds_) device_->FreeSound(s.sound);
}

void ClipAudio::DropStaleSounds() {
  for (const ClipSound& s : sounds_)
    if (!s.clip) device_->FreeSound(s.sound);
  // Erased after the frees above, which still need the sound numbers.
  std::erase_if(sounds_, [](const ClipSound& s) { return !s.clip; });
}

unsigned ClipAudio::SoundFor(const AudioClip& clip) {
  DropStaleSounds();
  for (const ClipSound& s : sounds_)
    if (s.clip.Get() == &clip) return s.sound;
  const unsigned sound =
      device_->MakeSound(clip.Samples().data(), clip.Samples().size(), clip.SampleRate());
  // A 0 is not stored, so a clip the device could not take is tried again at its next play.
  if (sound != 0) sounds_.push_back({Handle<const AudioClip>(&clip), sound});
  return sound;
}

void ClipAudio::PlayOneShot(const AudioClip& clip, float volume, float pitch, Vector3) {
  if (clip.Samples().empty()) return;
  if (const unsigned sound = SoundFor(clip)) device_->PlaySound(sound, volume, pitch);
}

}  // namespace platform
