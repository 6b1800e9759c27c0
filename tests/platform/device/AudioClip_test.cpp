/*
 * Loads audio clips through a data catalog and checks the samples that come out, for clips
 * rendered from a synth description and for clips read from a WAV file. Helpers build the input:
 * one pair assembles a WAV byte by byte, another writes a minimal game with one clip and finds it
 * in the loaded catalog. The last test feeds in broken clip entries and expects the load itself to
 * fail with a message that names the cause and the file.
 */
#include "platform/device/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/DataCatalog.h"
#include "platform/data/Errors.h"
#include "support/TestSupport.h"

using platform::AudioClip;
using testsupport::DataDir;

namespace {

// Writes the low bytes of v, least significant first, as WAV stores its numbers: Le(16, 4) gives
// 10 00 00 00 in hex. Bits above the requested width are dropped.
std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xffu);
  return out;
}

// A 16-bit PCM WAV of interleaved frames.
std::string Wav16(int channels, int rate, const std::vector<std::int16_t>& samples) {
  std::string data;
  // The cast to unsigned keeps the bit pattern of negative samples, so -32768 becomes 0x8000 and
  // is stored as 00 80.
  for (auto s : samples) data += Le(static_cast<std::uint16_t>(s), 2);
  // The fields are format 1 (PCM), channels, rate, bytes per second, bytes per frame and bits per
  // sample. Stereo at 8000 Hz gives 32000 bytes per second and 4 per frame.
  std::string fmt = Le(1, 2) + Le(static_cast<std::uint32_t>(channels), 2) +
                    Le(static_cast<std::uint32_t>(rate), 4) +
                    Le(static_cast<std::uint32_t>(rate * channels * 2), 4) +
                    Le(static_cast<std::uint32_t>(channels * 2), 2) + Le(16, 2);
  std::string body = "WAVE" + std::string("fmt ") + Le(16, 4) + fmt + "data" +
                     Le(static_cast<std::uint32_t>(data.size()), 4) + data;
  // The RIFF size counts what follows it, so the eight bytes of the tag and the size itself are
  // left out.
  return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// The name must belong to a loaded AudioClip, as the cast is dereferenced unchecked. The reference
// points into the catalog, which must outlive it.
const AudioClip& Clip(const platform::DataCatalog& catalog, const char* name) {
  return *dynamic_cast<const AudioClip*>(catalog.Assets().Find(name));
}

// The data of one clip, "C", of a synth description.
std::unique_ptr<platform::DataCatalog> LoadSynth(DataDir& data, const std::string& synth) {
  // The synth text is pasted in as raw JSON, so it must be a complete object with its braces.
  data.Game(R"({"boot": "B"})")
      .Scene("B", "[]")
      .Assets("sounds", R"({"C": {"type": "AudioClip", "synth": )" + synth + "}}");
  return platform::DataCatalog::Load(data.Path());
}

TEST(AudioClipTest, ASynthDescriptionRendersItsDurationWithItsEnvelope) {
  DataDir data;
  auto catalog = LoadSynth(
      data, R"({"wave": "square", "freq": 441, "duration": 0.5, "attack": 0.1, "decay": 0.2})");
  const AudioClip& beep = Clip(*catalog, "C");
  ASSERT_EQ(beep.Samples().size(), 22050u);
  EXPECT_FLOAT_EQ(beep.Length(), 0.5f);
  EXPECT_EQ(beep.Samples()[0], 0) << "rises from silence";
  // The attack ends at sample 4410 (0.1 s), and this is ten samples into the decay, so the level
  // is about 0.9989. A 441 Hz square has a period of 100 samples, and 4420 falls 20 into one, in
  // the positive half.
  EXPECT_FLOAT_EQ(beep.Samples()[4410 + 10], 1.0f * (1 - (10.0f / 44100) / 0.2f));
  // Attack and decay end at 0.3 s, sample 13230, but the clip runs on to 0.5 s, so the rest is
  // silence.
  EXPECT_EQ(beep.Samples()[44100 * 3 / 10 + 5], 0) << "silent once the decay is over";
}

TEST(AudioClipTest, ASynthClipKnowsItsLengthBeforeItsSamplesAreFirstRendered) {
  DataDir data;
  auto catalog = LoadSynth(
      data, R"({"wave": "sine", "freq": 300, "duration": 0.123, "attack": 0.01, "decay": 0.05})");
  const AudioClip& hum = Clip(*catalog, "C");
  // 0.123 s at 44100 Hz is 5424.3 samples. The length is that of the 5424 whole ones, slightly
  // under the duration asked for, and it is read here before any call to Samples().
  EXPECT_FLOAT_EQ(hum.Length(), 5424.0f / 44100);
  // The wave is left at its default, which has to be the sine named in the JSON for the two
  // renderings to match.
  platform::Synth synth;
  synth.freq = 300;
  synth.duration = 0.123f;
  synth.attack = 0.01f;
  synth.decay = 0.05f;
  EXPECT_EQ(hum.Samples(), AudioClip::Render(synth));
  EXPECT_EQ(&hum.Samples(), &hum.Samples()) << "rendered once";
  EXPECT_FLOAT_EQ(hum.Length(), 5424.0f / 44100);
}

TEST(AudioClipTest, AWavFileIsMixedDownToMono) {
  DataDir data;
  data.Raw("sounds/two.wav", Wav16(2, 8000, {16384, 0, -32768, -32768, 100, 100}));
  data.Game(R"({"boot": "B"})")
      .Scene("B", "[]")
      .Assets("sounds", R"({"Two": {"type": "AudioClip", "file": "sounds/two.wav"}})");
  auto catalog = platform::DataCatalog::Load(data.Path());
  const AudioClip& two = Clip(*catalog, "Two");
  EXPECT_EQ(two.SampleRate(), 8000);
  EXPECT_EQ(two.File(), "sounds/two.wav");
  ASSERT_EQ(two.Samples().size(), 3u);
  // The first frame averages 16384 and 0 to 8192, and 8192 / 32768 is 0.25. The second has both
  // channels at the minimum, which maps to exactly -1.
  EXPECT_FLOAT_EQ(two.Samples()[0], 0.25f);
  EXPECT_FLOAT_EQ(two.Samples()[1], -1.0f);
}

TEST(AudioClipTest, BadClipsStopTheLoadWithAReason) {
  struct Case {
    const char* body;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"file": "sounds/missing.wav"})", "no file \"sounds/missing.wav\""},
      {R"({"file": "../outside.wav"})", "leaves the data directory"},
      {R"({"file": "/etc/passwd"})", "not a file name inside the data directory"},
      {R"({"file": "sounds/junk.wav"})", "not a WAV file"},
      {R"({"synth": {"wave": "organ"}})", "unknown value \"organ\""},
      {R"({"synth": {"volume": 1}})", "unknown key \"volume\""},
      {R"({"synth": {"duration": 0}})", "\"duration\" must be above 0"},
      {R"({"synth": {}, "file": "sounds/ok.wav"})", "either a \"file\" or a \"synth\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    DataDir data;
    // Both files exist in every case, so the junk case fails on its content and the last case on
    // naming two sources, not on a missing file.
    data.Raw("sounds/junk.wav", "not a sound")
        .Raw("sounds/ok.wav", Wav16(1, 8000, {0}))
        .Game(R"({"boot": "B"})")
        .Scene("B", "[]");
    std::string body = c.body;
    // Slips the type in just after the opening brace. The inserted text ends in a comma, so each
    // body must have at least one key.
    body.insert(1, R"("type": "AudioClip", )");
    data.Assets("sounds", std::string(R"({"Bad": )") + body + "}");
    try {
      platform::DataCatalog::Load(data.Path());
      // Reached only when the load did not throw. An exception of another type is not caught below
      // and fails the test as well.
      ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("sounds.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
