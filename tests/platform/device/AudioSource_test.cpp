#include "platform/device/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataCatalog.h"
#include "platform/device/Audio.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

struct Played {
  std::string clip;
  float volume;
  float pitch;
  platform::Vector3 position;
};

class RecordingAudio : public platform::AudioOutput {
 public:
  // Keeps a reference, so the vector must outlive the time this output is installed.
  explicit RecordingAudio(std::vector<Played>& out) : out_(out) {}
  void PlayOneShot(const platform::AudioClip& clip, float volume, float pitch,
                   platform::Vector3 position) override {
    out_.push_back({clip.Name(), volume, pitch, position});
  }

 private:
  std::vector<Played>& out_;
};

TEST(AudioSourceTest, APlayIsTracedWithItsScaleAndPitchAndMixedAtTheSourceVolume) {
  DataDir data;
  data.Game(R"({"boot": "S"})")
      .Assets("sounds", R"({"Pop": {"type": "AudioClip", "synth": {}}})")
      .Scene("S", R"([{"name": "Speaker", "position": [1, 2, 3], "components": [
          {"type": "AudioSource", "volume": 0.5, "pitch": 1.25}]},
          {"name": "Clip", "components": [{"type": "TestProbe"}]}])");
  TestEngine engine(data, "S", false);
  std::vector<Played> played;
  platform::Audio::Install(std::make_unique<RecordingAudio>(played));
  auto* source = engine.Object("Speaker").GetComponent<platform::AudioSource>();
  const auto& clip = *dynamic_cast<const platform::AudioClip*>(engine->Data().Assets().Find("Pop"));
  // The source's volume is 0.5, so the output should get 0.5 * 0.5 = 0.25 while the trace shows
  // the plain 0.5.
  source->PlayOneShot(clip, 0.5f);
  source->SetPitch(0.75f);
  source->PlayOneShot(clip, 1);
  // Takes the recorder out before the vector it writes to goes out of scope, so later tests cannot
  // play into it.
  platform::Audio::Install(nullptr);

  // Each line holds the frame number, clip, scale and pitch. No frame has run, hence the 0, and
  // the second line shows that a new pitch applies from the next play.
  EXPECT_EQ(engine.Capture().Lines("sound"),
            (std::vector<std::string>{"0 Pop 0.5 1.25", "0 Pop 1 0.75"}))
      << "traced even without --trace";
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].volume, 0.25f);
  EXPECT_EQ(played[1].pitch, 0.75f);
  EXPECT_EQ(played[0].position, (platform::Vector3{1, 2, 3}));
}

}  // namespace
