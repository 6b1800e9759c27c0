/*
 * Plays clips at a source's own volume and pitch, which scene data can set as fields or change
 * through the registered operations. A play is traced first, then handed with the object's
 * position to the audio output if one is installed.
 */
#include "platform/device/AudioSource.h"

#include "platform/base/Trace.h"
#include "platform/data/TypeBuilder.h"
#include "platform/device/Audio.h"
#include "platform/object/Transform.h"

namespace platform {

TF_REGISTER_COMPONENT(AudioSource);

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("volume", &AudioSource::volume_)
      .Explain("the loudness of every sound it plays, times the play's own", "times full volume");
  t.Field("pitch", &AudioSource::pitch_)
      .Explain("the playback rate of its sounds", "times the clip's rate");
  t.Operation("SetVolume", &AudioSource::SetVolume);
  t.Operation("SetPitch", &AudioSource::SetPitch);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  traceLine_.assign(clip.Name());
  traceLine_ += ' ';
  // Traces the play's own scale, not the product: with volume_ 0.5 and scale 0.8 the line shows
  // 0.8 while the output gets 0.4.
  traceLine_ += Trace::Format(volumeScale);
  traceLine_ += ' ';
  traceLine_ += Trace::Format(pitch_);
  Trace::Line("sound", traceLine_);
  if (AudioOutput* out = Audio::Output())
    out->PlayOneShot(clip, volume_ * volumeScale, pitch_, GetTransform().Position());
}

}  // namespace platform
