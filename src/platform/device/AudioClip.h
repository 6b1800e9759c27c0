#pragma once

#include <string>
#include <vector>

#include "platform/data/TypeBuilder.h"
#include "platform/object/Asset.h"

namespace platform {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

template <>
struct EnumNames<Waveform> {
  static constexpr std::pair<Waveform, const char*> values[] = {{Waveform::Sine, "sine"},
                                                                {Waveform::Square, "square"},
                                                                {Waveform::Triangle, "triangle"},
                                                                {Waveform::Saw, "saw"},
                                                                {Waveform::Noise, "noise"}};
};

// A short sound described in data: a waveform at a frequency, `duration` seconds long, rising
// over `attack` seconds and then falling to silence over `decay` seconds.
struct Synth {
  Waveform wave = Waveform::Sine;
  float freq = 440;
  float duration = 0.2f;
  float attack = 0.005f;
  float decay = 0.15f;
};

// A sound effect: synthesized from a `synth` description or read from a WAV `file` under
// data/. A file is decoded when the data is loaded, so a bad one stops the game at start-up; a
// description is checked then but rendered only when its samples are first asked for (a run
// without sound never renders, and a page's first frame does not wait for every clip).
// Back ends take the samples: mono, in [-1, 1], at SampleRate().
class AudioClip : public Asset {
 public:
  static constexpr int kSynthRate = 44100;
  static void Describe(TypeBuilder<AudioClip>& t);

  const std::vector<float>& Samples() const;
  int SampleRate() const { return sampleRate_; }
  float Length() const;
  // The WAV's name under data/, empty for a synthesized clip.
  const std::string& File() const { return file_; }

  // Renders a description at kSynthRate.
  static std::vector<float> Render(const Synth& synth);
  // Decodes a RIFF WAVE file (PCM 8/16/24/32 bit or 32-bit float, any channel count, mixed
  // down to mono); throws std::runtime_error saying what is wrong with it.
  static std::vector<float> DecodeWav(const std::string& bytes, int& sampleRate);

 private:
  static void ReadFile(AudioClip& clip, const nlohmann::json& j, LoadContext& ctx);
  static void ReadSynth(AudioClip& clip, const nlohmann::json& j, LoadContext& ctx);
  void ExpectOneSource(LoadContext& ctx) const;

  std::string file_;
  bool hasSynth_ = false;
  Synth synth_;
  // A synthesized clip's, rendered on first use; its count is known before.
  mutable std::vector<float> samples_;
  mutable bool rendered_ = true;
  std::size_t sampleCount_ = 0;
  int sampleRate_ = kSynthRate;
};

}  // namespace platform
