/*
 * Plays mono sounds through OpenAL on a fixed pool of voices. Open acquires the device and context
 * and passes them to the object, whose destructor gives them back. MakeSound turns samples into a
 * buffer whose name is the caller's handle, PlaySound attaches it to a voice from FreeVoice, and
 * FreeSound detaches it from the voices before deleting it.
 */
#include "platform/backends/OpenAlAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {
// The number of sounds that can be heard at once; a further one takes over a voice.
constexpr std::size_t kVoices = 16;
}

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string& whyNot) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    whyNot = "no audio device; the game plays silent";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Either step may fail, so the context is destroyed only if it was made, and the device is
  // closed in both cases.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    whyNot = "the audio device does not start; the game plays silent";
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context);
}

OpenAlAudio::OpenAlAudio(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context), voices_(kVoices) {
  alGenSources(static_cast<ALsizei>(voices_.size()), voices_.data());
  for (const ALuint v : voices_) {
    // Sounds of a phone game are not placed in space: every voice sits at the listener.
    alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v, AL_POSITION, 0, 0, 0);
  }
}

OpenAlAudio::~OpenAlAudio() {
  // The order matters: a buffer still attached to a source cannot be deleted, so the sources go
  // first, and the context is released before it is destroyed.
  for (const ALuint v : voices_) alSourceStop(v);
  alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
  for (const ALuint b : buffers_) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

unsigned OpenAlAudio::MakeSound(const float* samples, std::size_t count, int rate) {
  std::vector<std::int16_t> pcm(count);
  std::transform(samples, samples + count, pcm.begin(), [](float s) {
    // Clamping first keeps loud samples from overflowing 16 bits: 1.5 becomes 32767, and 0.5
    // becomes 16383.5, rounded to 16384.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), rate);
  buffers_.push_back(buffer);
  return buffer;
}

void OpenAlAudio::FreeSound(unsigned sound) {
  // An unknown or already freed handle is ignored.
  if (std::find(buffers_.begin(), buffers_.end(), sound) == buffers_.end()) return;
  for (const ALuint v : voices_) {
    ALint used = 0;
    alGetSourcei(v, AL_BUFFER, &used);
    // OpenAL refuses to delete a buffer in use, and a finished voice still holds its last one, so
    // every voice is checked, playing or not.
    if (static_cast<ALuint>(used) == sound) {
      alSourceStop(v);
      alSourcei(v, AL_BUFFER, 0);
    }
  }
  const ALuint buffer = sound;
  alDeleteBuffers(1, &buffer);
  std::erase(buffers_, sound);
}

ALuint OpenAlAudio::FreeVoice() {
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    // The search starts at nextVoice_ and wraps round: from 15 with 16 voices, the next one tried
    // is 0.
    const ALuint v = voices_[(nextVoice_ + i) % voices_.size()];
    ALint state = 0;
    alGetSourcei(v, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return v;
  }
  // Every voice is busy: the oldest play gives way.
  const ALuint v = voices_[nextVoice_];
  nextVoice_ = (nextVoice_ + 1) % voices_.size();
  alSourceStop(v);
  return v;
}

void OpenAlAudio::PlaySound(unsigned sound, float volume, float pitch) {
  const ALuint voice = FreeVoice();
  // A buffer can be attached only to a source that is not playing, which FreeVoice ensures.
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(sound));
  // OpenAL rejects a negative gain and a pitch of zero or less, so both are brought into range.
  alSourcef(voice, AL_GAIN, std::max(volume, 0.0f));
  alSourcef(voice, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
  alSourcePlay(voice);
}

}  // namespace platform
