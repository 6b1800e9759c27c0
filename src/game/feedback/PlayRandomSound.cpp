#include "game/feedback/PlayRandomSound.h"

#include "platform/base/Random.h"
#include "platform/data/TypeBuilder.h"

namespace Quorvel::Pellatrix {

TF_REGISTER_TYPE(Quorvel::Pellatrix::PlayRandomSound, "PlayRandomSound", Component);

void PlayRandomSound::Describe(platform::TypeBuilder<PlayRandomSound>& t) {
  t.Field("_source", &PlayRandomSound::_source);
  t.Field("sound", &PlayRandomSound::sound);
  t.Field("minVolume", &PlayRandomSound::minVolume);
  t.Field("maxVolume", &PlayRandomSound::maxVolume);
  t.Field("minPitch", &PlayRandomSound::minPitch);
  t.Field("maxPitch", &PlayRandomSound::maxPitch);
  t.Field("minSoundsDelay", &PlayRandomSound::minSoundsDelay);
  t.Operation("Play", static_cast<void (PlayRandomSound::*)()>(&PlayRandomSound::Play));
  t.Operation("Play", static_cast<void (PlayRandomSound::*)(platform::AudioSource*)>(
                          &PlayRandomSound::Play));
  t.Operation("ResetSequence", &PlayRandomSound::ResetSequence);
}

void PlayRandomSound::OnCreate() {
  if (RandomSound* set = sound.Get()) set->PrepareOrder();
}

void PlayRandomSound::Play(platform::AudioSource* source) {
  _source = source;
  if (canPlay) PlayNext();
}

void PlayRandomSound::Play() {
  if (canPlay) PlayNext();
}

void PlayRandomSound::PlayNext() {
  const platform::AudioClip& clip = sound->GetSound();
  const float volume = platform::Random::Range(minVolume, maxVolume);
  const float pitch = platform::Random::Range(minPitch, maxPitch);
  _source->SetPitch(pitch);
  _source->PlayOneShot(clip, volume);
  canPlay = false;
  StartRoutine(ReEnable(minSoundsDelay));
}

platform::Routine PlayRandomSound::ReEnable(float delay) {
  co_await platform::WaitSeconds{delay};
  canPlay = true;
}

}  // namespace Quorvel::Pellatrix
