#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <iosfwd>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/device/Audio.h"
#include "platform/device/AudioClip.h"
#include "platform/object/Handle.h"

namespace platform {

// Plays the game's sounds on the default OpenAL device: one buffer per clip, made on its first
// play, and a small pool of voices so plays overlap.
class OpenAlAudio : public AudioOutput {
 public:
  // nullptr, after one line on `err`, when the machine has no audio device.
  static std::unique_ptr<OpenAlAudio> Open(std::ostream& err, std::string_view messagePrefix);
  OpenAlAudio(ALCdevice* device, ALCcontext* context);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  void PlayOneShot(const AudioClip& clip, float volume, float pitch, Vector3 position) override;

 private:
  struct ClipBuffer {
    Handle<const AudioClip> clip;
    ALuint buffer = 0;
  };
  ALuint BufferFor(const AudioClip& clip);
  // Clips that are gone take their buffers with them.
  void DropStaleBuffers();
  ALuint FreeVoice();

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> voices_;
  std::size_t nextVoice_ = 0;
  std::vector<ClipBuffer> buffers_;
};

}  // namespace platform
