/*
 * Plays clips from a RandomSound, with a cooldown kept in canPlay. The flag is false until the
 * first frame, cleared by each play and set again by the ReEnable routine. Both Play operations
 * test it before calling PlayNext, and a request that finds it false is dropped, not queued.
 */
#include "game/feedback/PlayRandomSound.h"

#include "platform/base/Random.h"
#include "platform/data/TypeBuilder.h"

namespace Quorvel::Pellatrix {

TF_REGISTER_TYPE(Quorvel::Pellatrix::PlayRandomSound, "PlayRandomSound", Component);

void PlayRandomSound::Describe(platform::TypeBuilder<PlayRandomSound>& t) {
  t.Field("_source", &PlayRandomSound::_source).Explain("the source the sounds play from");
  t.Field("sound", &PlayRandomSound::sound).Explain("the sounds drawn from, in their order");
  t.Field("minVolume", &PlayRandomSound::minVolume)
      .Explain("the least volume a play draws", "times the source's volume");
  t.Field("maxVolume", &PlayRandomSound::maxVolume)
      .Explain("the greatest volume a play draws", "times the source's volume");
  t.Field("minPitch", &PlayRandomSound::minPitch)
      .Explain("the least pitch a play draws", "times the clip's rate");
  t.Field("maxPitch", &PlayRandomSound::maxPitch)
      .Explain("the greatest pitch a play draws", "times the clip's rate");
  t.Field("minSoundsDelay", &PlayRandomSound::minSoundsDelay)
      .Explain("requests within this time of a play are dropped", "s");
  t.Operation("Play", static_cast<void (PlayRandomSound::*)()>(&PlayRandomSound::Play));
  t.Operation("Play", static_cast<void (PlayRandomSound::*)(platform::AudioSource*)>(
                          &PlayRandomSound::Play));
  t.Operation("ResetSequence", &PlayRandomSound::ResetSequence);
}

void PlayRandomSound::OnCreate() {
  // Copies the clip list into its playing order now, so the first play need not do it.
  if (RandomSound* set = sound.Get()) set->PrepareOrder();
}

void PlayRandomSound::Play(platform::AudioSource* source) {
  // The new source is kept even when this request is dropped by the cooldown.
  _source = source;
  if (canPlay) PlayNext();
}

void PlayRandomSound::Play() {
  if (canPlay) PlayNext();
}

void PlayRandomSound::PlayNext() {
  // Taking a clip also advances the RandomSound's place in its order, so dropped requests, which
  // stop before this, skip no clip.
  const platform::AudioClip& clip = sound->GetSound();
  const float volume = platform::Random::Range(minVolume, maxVolume);
  const float pitch = platform::Random::Range(minPitch, maxPitch);
  // The pitch is set on the source and stays there after the play, while the volume is passed with
  // this one shot.
  _source->SetPitch(pitch);
  _source->PlayOneShot(clip, volume);
  // Cleared before the routine starts, so that the routine's own write to the flag comes last.
  canPlay = false;
  StartRoutine(ReEnable(minSoundsDelay));
}

platform::Routine PlayRandomSound::ReEnable(float delay) {
  co_await platform::WaitSeconds{delay};
  canPlay = true;
}

}  // namespace Quorvel::Pellatrix
