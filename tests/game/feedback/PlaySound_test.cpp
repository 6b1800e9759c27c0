/*
 * Tests a component that plays one clip, either when asked or repeatedly at an interval. Both uses
 * live in one scene, and the tests compare the captured sound lines, each giving frame, clip,
 * volume and pitch.
 */
#include "game/feedback/PlaySound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

DataDir Sounds() {
  DataDir data;
  data.Game(R"({"boot": "Level"})")
      .Assets("clips", R"({"Tick": {"type": "AudioClip",
          "synth": {"wave": "sine", "freq": 440, "duration": 0.1, "attack": 0.01, "decay": 0.05}}})")
      .Scene("Level", R"([
          {"name": "Button", "components": [{"type": "AudioSource"},
            {"type": "PlaySound", "_source": "Button", "_clip": "Tick", "_volume": 0.5,
             "_pitch": 1.25}]},
          {"name": "Hum", "components": [{"type": "AudioSource"},
            {"type": "PlaySound", "_source": "Hum", "_clip": "Tick", "_volume": 0.25,
             "_interval": 0.5}]}])");
  return data;
}

TEST(PlaySoundTest, PlaysItsClipAtItsVolumeAndPitchWhenAsked) {
  TestEngine engine(Sounds(), "Level");
  // No frame has run, so the line carries frame 0 and Hum, which starts in frame 1, is not heard.
  engine.Object("Button").GetComponent<PlaySound>()->Play();
  EXPECT_EQ(engine.Capture().Lines("sound"), std::vector<std::string>{"0 Tick 0.5 1.25"});
}

TEST(PlaySoundTest, WithAnIntervalItLoopsOnGameTimeWhileItsObjectIsActive) {
  TestEngine engine(Sounds(), "Level");
  engine.RunFrames(5, 0.25f);  // frames 1 to 5: the first frame plays, then every half second
  engine->SetTimeScale(0);
  engine.RunFrames(4, 0.25f);  // paused: nothing
  engine->SetTimeScale(1);
  // Frames 10 and 11 supply the half second still owed since the play in frame 5; the paused
  // frames 6 to 9 added nothing.
  engine.RunFrames(2, 0.25f);  // the wait goes on where the pause held it
  engine.Object("Hum").SetActive(false);
  engine.RunFrames(4, 0.25f);
  // Frames 12 to 15 were silent. Activating plays at once, so the line is stamped 15, before frame
  // 16 runs.
  engine.Object("Hum").SetActive(true);
  engine.RunFrames(1, 0.25f);
  EXPECT_EQ(engine.Capture().Lines("sound"),
            (std::vector<std::string>{"1 Tick 0.25 1", "3 Tick 0.25 1", "5 Tick 0.25 1",
                                      "11 Tick 0.25 1", "15 Tick 0.25 1"}));
}

}  // namespace
