/*
 * Loads a sound as mono float samples, either decoded from a WAV file or made from a short wave
 * description. A file is decoded while its setting is read; a synth only stores its parameters
 * then, and the first call to Samples renders and keeps the result. Both readers set the sample
 * count and rate at once, so Length works before anything is rendered. Each reader first checks
 * that the other source has not been given.
 */
#include "platform/device/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "platform/base/Files.h"
#include "platform/data/DataFile.h"

namespace platform {

TF_REGISTER_ASSET(AudioClip);

void AudioClip::Describe(TypeBuilder<AudioClip>& t) {
  t.Field("file", &AudioClip::ReadFile,
          schema::Typed({"string"}, "a WAV file under the data directory"))
      .Explain("the sound file, PCM or float, mixed down to mono; give it or synth, not both");
  // This schema only describes the value; ReadSynth does the enforcing with its own tests. A key
  // or a duration limit changed here must be changed there too.
  t.Field("synth", &AudioClip::ReadSynth,
          {{"type", "object"},
           {"description", "a synthesized clip"},
           {"properties",
            {{"wave",
              {{"enum", nlohmann::json::array({"sine", "square", "triangle", "saw", "noise"})},
               {"default", "sine"}}},
             {"freq", {{"type", "number"}, {"default", 440}}},
             {"duration",
              {{"type", "number"}, {"exclusiveMinimum", 0}, {"maximum", 10}, {"default", 0.2}}},
             {"attack", {{"type", "number"}, {"default", 0.005}}},
             {"decay", {{"type", "number"}, {"default", 0.15}}}}},
           {"additionalProperties", false}})
      .Explain(
          "a sound made from a wave: wave, freq (Hz), duration, attack and decay (s); give it or "
          "file, not both");
}

namespace {
// Used for both the stored count and the rendered buffer, so that Length and Samples agree. The
// cast drops a fraction of a sample.
std::size_t SampleCount(const Synth& s) {
  return static_cast<std::size_t>(s.duration * AudioClip::kSynthRate);
}
}  // namespace

const std::vector<float>& AudioClip::Samples() const {
  if (!rendered_) {
    samples_ = Render(synth_);
    rendered_ = true;
  }
  return samples_;
}

// Works from the count and rate alone, so asking for the length never causes a render: 44100
// samples at 22050 Hz give 2 seconds. A clip without a rate has length 0.
float AudioClip::Length() const {
  return sampleRate_ > 0 ? static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_)
                         : 0.0f;
}

// Each reader calls this before it records its own source, so whichever of the two settings is
// read second fails, in either order.
void AudioClip::ExpectOneSource(LoadContext& ctx) const {
  if (!file_.empty() || hasSynth_)
    ctx.Fail("a clip has either a \"file\" or a \"synth\", not both");
}

void AudioClip::ReadFile(AudioClip& clip, const nlohmann::json& j, LoadContext& ctx) {
  clip.ExpectOneSource(ctx);
  std::string name;
  FieldCodec<std::string>::Read(j, name, ctx);
  const std::string path = ResolveDataFile(name, ctx);
  const auto bytes = Files::ReadAllText(path);
  if (!bytes) ctx.Fail("cannot read \"" + name + "\"");
  try {
    clip.samples_ = DecodeWav(*bytes, clip.sampleRate_);
    clip.sampleCount_ = clip.samples_.size();
  } catch (const std::runtime_error& e) {
    ctx.Fail("\"" + name + "\" is not a WAV file the game can play: " + e.what());
  }
  // Recorded only once the file has been decoded, since a non-empty name is what marks the clip as
  // having a file.
  clip.file_ = name;
}

void AudioClip::ReadSynth(AudioClip& clip, const nlohmann::json& j, LoadContext& ctx) {
  clip.ExpectOneSource(ctx);
  detail::ExpectKind(j, j.is_object(), "an object {wave, freq, duration, attack, decay}", ctx);
  // Filled as a local, so keys left out keep the defaults of Synth and the clip stays untouched
  // until every check has passed.
  Synth synth;
  for (const auto& [key, value] : j.items()) {
    auto scope = ctx.Enter(key);
    if (key == "wave")
      FieldCodec<Waveform>::Read(value, synth.wave, ctx);
    else if (key == "freq")
      FieldCodec<float>::Read(value, synth.freq, ctx);
    else if (key == "duration")
      FieldCodec<float>::Read(value, synth.duration, ctx);
    else if (key == "attack")
      FieldCodec<float>::Read(value, synth.attack, ctx);
    else if (key == "decay")
      FieldCodec<float>::Read(value, synth.decay, ctx);
    else
      ctx.Fail("unknown key \"" + key + "\" (expected wave, freq, duration, attack, decay)");
  }
  // Checked after the loop, so that defaults are covered as well and key order does not matter.
  // The upper limit also bounds how many samples Render allocates.
  if (!(synth.duration > 0) || synth.duration > 10)
    ctx.Fail("\"duration\" must be above 0 and at most 10 seconds");
  if (!(synth.freq > 0)) ctx.Fail("\"freq\" must be above 0");
  if (synth.attack < 0 || synth.decay < 0) ctx.Fail("\"attack\" and \"decay\" cannot be negative");
  clip.synth_ = synth;
  clip.samples_.clear();
  // Makes the next call to Samples render from the new parameters.
  clip.rendered_ = false;
  clip.sampleCount_ = SampleCount(synth);
  clip.sampleRate_ = kSynthRate;
  clip.hasSynth_ = true;
}

std::vector<float> AudioClip::Render(const Synth& s) {
  const std::size_t count = SampleCount(s);
  std::vector<float> out(count);
  std::uint32_t noise = 0x12345678u;  // its own stream: a clip sounds the same every run
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    // fmod(x, 1) bit for bit (x is never negative), at a fraction of its cost: every run of a
    // simulation renders the clips afresh.
    const float cycles = t * s.freq;
    // The phase is the position within the current cycle, from 0 up to but not including 1; 2.25
    // cycles give 0.25.
    const float phase = cycles - std::floor(cycles);
    float v = 0;
    switch (s.wave) {
      case Waveform::Sine:
        v = std::sin(2 * kPi * phase);
        break;
      case Waveform::Square:
        v = phase < 0.5f ? 1.0f : -1.0f;
        break;
      case Waveform::Triangle:
        // Rises from -1 at phase 0 to 1 at phase 0.5 and falls back: phase 0.25 and 0.75 both give
        // 0.
        v = 1 - 4 * std::fabs(phase - 0.5f);
        break;
      case Waveform::Saw:
        v = 2 * phase - 1;
        break;
      case Waveform::Noise:
        // The unsigned product wraps by definition, so the sequence is the same on every platform.
        // The top 24 bits fit a float exactly; divided by 2^23, less 1, they span -1 to just under
        // 1.
        noise = noise * 1664525u + 1013904223u;
        v = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1;
        break;
    }
    float envelope = 0;
    // With attack 0 this branch is never taken, so nothing divides by zero; with decay 0 the sound
    // ends with the attack. For attack 0.005 and decay 0.15, the level at 0.08 s is 1 - 0.075 /
    // 0.15 = 0.5, and it is 0 from 0.155 s on.
    if (t < s.attack)
      envelope = t / s.attack;
    else if (s.decay > 0)
      envelope = math::Clamp01(1 - (t - s.attack) / s.decay);
    out[i] = v * envelope;
  }
  return out;
}

namespace {

// Reads 1 to 4 bytes, lowest first: 0x44 0xAC gives 0xAC44, or 44100. The caller must make sure
// they lie inside the string. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended over the others.
std::uint32_t ReadLe(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]))
         << (8 * i);
  return v;
}

float SampleAt(const std::string& b, std::size_t at, int bits, bool isFloat) {
  if (isFloat) {
    const std::uint32_t raw = ReadLe(b, at, 4);
    float f;
    std::memcpy(&f, &raw, sizeof f);
    return f;
  }
  // 8-bit WAV samples are unsigned with silence at 128; wider ones are signed.
  if (bits == 8) return (static_cast<float>(ReadLe(b, at, 1)) - 128.0f) / 128.0f;
  const std::uint32_t raw = ReadLe(b, at, bits / 8);
  const std::uint32_t sign = 1u << (bits - 1);
  // Flipping the sign bit and subtracting it extends the sign from any width: for 16 bits, 0xFFFF
  // becomes 32767 - 32768 = -1. 64-bit arithmetic leaves room for 32-bit samples.
  const auto value = static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
  return static_cast<float>(value) / static_cast<float>(sign);
}

}  // namespace

std::vector<float> AudioClip::DecodeWav(const std::string& b, int& sampleRate) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error("no RIFF WAVE header");
  int channels = 0, bits = 0, format = 0;
  std::size_t dataAt = 0, dataSize = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = ReadLe(b, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition guarantees body is within the string, so this subtraction cannot wrap.
    if (size > b.size() - body) throw std::runtime_error("chunk \"" + id + "\" runs past the end");
    if (id == "fmt " && size >= 16) {
      format = static_cast<int>(ReadLe(b, body, 2));
      channels = static_cast<int>(ReadLe(b, body + 2, 2));
      sampleRate = static_cast<int>(ReadLe(b, body + 4, 4));
      bits = static_cast<int>(ReadLe(b, body + 14, 2));
    } else if (id == "data") {
      dataAt = body;
      dataSize = size;
    }
    // Chunks are padded to an even length, so one of 5 bytes takes up 6.
    at = body + size + (size & 1u);
  }
  const bool isFloat = format == 3 && bits == 32;
  if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
    throw std::runtime_error("only PCM 8, 16, 24, 32 bit or 32-bit float samples are supported");
  if (channels < 1 || sampleRate < 1) throw std::runtime_error("no usable \"fmt \" chunk");
  if (dataAt == 0) throw std::runtime_error("no \"data\" chunk");
  // The checks above leave at least 8 bits and one channel, so this is never 0. Stereo at 16 bits
  // gives 4, and the division below drops an incomplete last frame: 10 bytes make 2 frames.
  const std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
  std::vector<float> out(dataSize / frameBytes);
  for (std::size_t f = 0; f < out.size(); ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c)
      sum += SampleAt(b, dataAt + f * frameBytes + static_cast<std::size_t>(c * bits / 8), bits,
                      isFloat);
    // Averaging instead of summing keeps the mix within the range of its channels: 1 and 0.5 give
    // 0.75.
    out[f] = sum / static_cast<float>(channels);
  }
  return out;
}

}  // namespace platform
