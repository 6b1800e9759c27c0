/*
 * Tests a sound player that takes clips from a shared set and ignores requests that come too soon
 * after the last sound. The fixture builds two audio sources, a sequential set of two clips and
 * the player, but steps no frame, so each test chooses when the first one runs. What was played is
 * read from the captured sound lines, which hold the frame, clip, volume and pitch.
 */
#include "game/feedback/PlayRandomSound.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/Trace.h"
#include "platform/device/AudioSource.h"
#include "support/TestSupport.h"

using Quorvel::Pellatrix::PlayRandomSound;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A player on source Left with the default 0.25 s block, stepped in frames of 0.05 s.
class PlayRandomSoundTest : public ::testing::Test {
 protected:
  PlayRandomSoundTest() {
    data_.Game(R"({"boot": "Sfx"})")
        .Assets("sounds", R"({
          "Pop": {"type": "AudioClip", "synth": {"wave": "triangle", "freq": 880}},
          "Click": {"type": "AudioClip", "synth": {"wave": "square", "freq": 220}},
          "Pops": {"type": "RandomSound", "sounds": ["Pop", "Click"], "sequential": true}})")
        .Scene("Sfx", R"([
          {"name": "Left", "components": [{"type": "AudioSource"}]},
          {"name": "Right", "components": [{"type": "AudioSource"}]},
          {"name": "Player", "components": [{"type": "PlayRandomSound", "_source": "Left",
            "sound": "Pops", "minVolume": 0.5, "maxVolume": 0.75, "minPitch": 2, "maxPitch": 2}]}])");
    engine_.emplace(data_, "Sfx");
  }

  PlayRandomSound& Player() { return *engine_->Object("Player").GetComponent<PlayRandomSound>(); }
  platform::AudioSource& Source(const char* name) {
    return *engine_->Object(name).GetComponent<platform::AudioSource>();
  }
  std::vector<std::string> Sounds() { return engine_->Capture().Lines("sound"); }
  void Run(int frames) { engine_->RunFrames(frames, 0.05f); }

  DataDir data_;
  std::optional<TestEngine> engine_;
};

TEST_F(PlayRandomSoundTest, ARequestBeforeTheFirstFrameIsDropped) {
  Player().Play();
  EXPECT_TRUE(Sounds().empty());
  // The dropped request starts no block: the next one plays after a single frame of 0.05 s.
  Run(1);
  Player().Play();
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(PlayRandomSoundTest, PlaysTheNextClipAtADrawnVolumeThenPitch) {
  Run(1);
  platform::Random::Seed(5);
  // Draws the volume in advance, then seeds again so that Play meets the same number. A draw made
  // before the volume would shift it. The pitch is known because its range runs from 2 to 2.
  const float volume = platform::Random::Range(0.5f, 0.75f);
  platform::Random::Seed(5);
  Player().Play();
  EXPECT_EQ(Sounds(), std::vector<std::string>{"1 Pop " + platform::Trace::Format(volume) + " 2"});
  EXPECT_EQ(Source("Left").Pitch(), 2) << "the pitch stays on the source";
}

TEST_F(PlayRandomSoundTest, RequestsWithinTheDelayAreDropped) {
  Run(1);
  Player().Play();
  Run(2);
  Player().Play();  // 0.1 s later
  EXPECT_EQ(Sounds().size(), 1u);
  Run(4);
  Player().Play();  // 0.3 s after the first
  ASSERT_EQ(Sounds().size(), 2u);
  // Frame 7 is 1 + 2 + 4. The set is sequential, so had the dropped request taken Click, this
  // sound would be Pop.
  EXPECT_EQ(Sounds()[1].substr(0, 7), "7 Click") << "a dropped request takes no clip";
}

TEST_F(PlayRandomSoundTest, TheBlockEndsWhenItsSecondsHavePassed) {
  Run(1);
  Player().Play();
  // Two frames of 0.125 s add up to exactly 0.25 in binary, so this tests the boundary itself: a
  // request at the very end of the block plays.
  engine_->RunFrames(1, 0.125f);
  Player().Play();
  EXPECT_EQ(Sounds().size(), 1u);
  engine_->RunFrames(1, 0.125f);
  Player().Play();
  EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(PlayRandomSoundTest, ABlockedRequestStillSwitchesTheSource) {
  Run(1);
  Player().Play();
  Player().Play(&Source("Right"));
  EXPECT_EQ(Sounds().size(), 1u);
  // The pitch is still 1 because nothing has played on Right yet; a play would have set it to 2.
  EXPECT_EQ(Source("Right").Pitch(), 1);
  Run(5);
  Player().Play();
  EXPECT_EQ(Sounds().size(), 2u);
  EXPECT_EQ(Source("Right").Pitch(), 2) << "the later play went to the new source";
}

TEST_F(PlayRandomSoundTest, ResetSequenceStartsTheSetOver) {
  Run(1);
  Player().Play();
  Run(5);
  // Without the reset the second sound would be Click, the next in the sequence.
  Player().ResetSequence();
  Player().Play();
  ASSERT_EQ(Sounds().size(), 2u);
  EXPECT_EQ(Sounds()[1].substr(0, 5), "6 Pop");
}

}  // namespace
