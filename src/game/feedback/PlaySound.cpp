/*
 * Plays one clip on request and, when _interval is above 0, in a loop as well. The loop is the
 * Repeat routine, started by OnFirstFrame and again by later calls of OnEnabled.
 */
#include "game/feedback/PlaySound.h"

#include "platform/data/TypeBuilder.h"

TF_REGISTER_COMPONENT(PlaySound);

void PlaySound::Describe(platform::TypeBuilder<PlaySound>& t) {
  t.Field("_source", &PlaySound::_source).Explain("the source the clip plays from");
  t.Field("_clip", &PlaySound::_clip).Explain("the clip played");
  t.Field("_volume", &PlaySound::_volume)
      .Explain("the loudness of each play", "times the source's volume");
  t.Field("_pitch", &PlaySound::_pitch)
      .Explain("the source's pitch for each play", "times the clip's rate");
  t.Field("_interval", &PlaySound::_interval)
      .Explain(
          "above 0: it plays again every interval of game time from its first frame while "
          "its object is active",
          "s");
  t.Operation("Play", &PlaySound::Play);
  t.Operation("PlayIf", &PlaySound::PlayIf);
}

void PlaySound::Play() {
  _source->SetPitch(_pitch);
  _source->PlayOneShot(*_clip, _volume);
}

void PlaySound::OnFirstFrame() {
  // Until this is set OnEnabled starts nothing, so an enable before the first frame does not lead
  // to two loops.
  _started = true;
  if (_interval > 0) StartRoutine(Repeat(_interval));
}

void PlaySound::OnEnabled() {
  // Routines end when the object goes inactive; the loop starts again when it comes back.
  if (_started && _interval > 0) StartRoutine(Repeat(_interval));
}

platform::Routine PlaySound::Repeat(float interval) {
  for (;;) {
    // Playing comes before waiting, so a loop sounds as soon as it starts. Both callers check that
    // the interval is above 0.
    Play();
    co_await platform::WaitSeconds{interval};
  }
}
