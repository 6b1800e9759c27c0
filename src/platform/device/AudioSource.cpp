#include "platform/device/AudioSource.h"

#include "platform/base/Trace.h"
#include "platform/device/Audio.h"
#include "platform/object/Transform.h"

namespace platform {

TF_REGISTER_COMPONENT(AudioSource);

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("volume", &AudioSource::volume_);
  t.Field("pitch", &AudioSource::pitch_);
  t.Operation("SetVolume", &AudioSource::SetVolume);
  t.Operation("SetPitch", &AudioSource::SetPitch);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  Trace::Line("sound",
              clip.Name() + " " + Trace::Format(volumeScale) + " " + Trace::Format(pitch_));
  if (AudioOutput* out = Audio::Output())
    out->PlayOneShot(clip, volume_ * volumeScale, pitch_, GetTransform().Position());
}

}  // namespace platform
