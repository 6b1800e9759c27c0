/*
 * Tests when a star changes its sprite, pops and sounds after UpdateSprite, across its two delays.
 * A pop delay holds back all three, while a chime delay holds back only the sound. Each test loads
 * the same scene, calls UpdateSprite, runs frames of 0.0625 s and reads back the sprite, the
 * popping state or the captured sound lines. Four such frames make exactly the 0.25 s of either
 * delay. Emptying a star during its delay, or hiding it while a fill waits, must leave no late
 * effect.
 */
#include "game/ui/UIStar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/UIScaler.h"
#include "platform/ui/Image.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// Two stars with their pop sounds: one at once, one a quarter second later.
DataDir Stars() {
  // The pitches 1, 2 and 3 differ so that the last field of a captured sound line tells which star
  // played.
  DataDir data;
  data.Game(R"({"boot": "Result"})")
      .Assets("clips", R"({"Ding": {"type": "AudioClip",
          "synth": {"wave": "sine", "freq": 880, "duration": 0.1, "attack": 0.01, "decay": 0.05}}})")
      .Scene("Result", R"([
          {"name": "Now", "components": [{"type": "Image"}, {"type": "UIScaler", "_time": 0.1},
            {"type": "AudioSource"},
            {"type": "PlaySound", "_source": "Now", "_clip": "Ding", "_pitch": 1},
            {"type": "UIStar", "_filledSprite": "shape:star", "_emptySprite": "shape:circle",
             "_popSound": "Now"}]},
          {"name": "Later", "components": [{"type": "Image"}, {"type": "UIScaler", "_time": 0.1},
            {"type": "AudioSource"},
            {"type": "PlaySound", "_source": "Later", "_clip": "Ding", "_pitch": 2},
            {"type": "UIStar", "_filledSprite": "shape:star", "_emptySprite": "shape:circle",
             "_popSound": "Later", "_popDelay": 0.25}]},
          {"name": "Chime", "components": [{"type": "Image"}, {"type": "UIScaler", "_time": 0.1},
            {"type": "AudioSource"},
            {"type": "PlaySound", "_source": "Chime", "_clip": "Ding", "_pitch": 3},
            {"type": "UIStar", "_filledSprite": "shape:star", "_emptySprite": "shape:circle",
             "_popSound": "Chime", "_chimeDelay": 0.25}]}])");
  return data;
}

std::string Sprite(TestEngine& engine, const char* star) {
  // Dereferences the component unchecked: `star` must name an object with an Image, as every
  // object in the scene is.
  return engine.Object(star).GetComponent<platform::Image>()->GetSprite().Name();
}
bool Popping(TestEngine& engine, const char* star) {
  return engine.Object(star).GetComponent<UIScaler>()->IsPopping();
}

TEST(UIStarTest, AStarWithAPopDelayFillsPopsAndSoundsThatMuchLater) {
  TestEngine engine(Stars(), "Result");
  engine.Object("Now").GetComponent<UIStar>()->UpdateSprite(true);
  engine.Object("Later").GetComponent<UIStar>()->UpdateSprite(true);
  EXPECT_EQ(Sprite(engine, "Now"), "shape:star");
  EXPECT_TRUE(Popping(engine, "Now"));
  EXPECT_EQ(Sprite(engine, "Later"), "shape:circle") << "empty until its turn";
  EXPECT_FALSE(Popping(engine, "Later"));

  engine.RunFrames(4, 0.0625f);  // a quarter second
  EXPECT_EQ(Sprite(engine, "Later"), "shape:star");
  EXPECT_TRUE(Popping(engine, "Later"));
  // The first field is the frame: Now sounds at 0, before any frame has run, and Later at 4, since
  // 4 x 0.0625 s = 0.25 s.
  EXPECT_EQ(engine.Capture().Lines("sound"), (std::vector<std::string>{"0 Ding 1 1", "4 Ding 1 2"}))
      << "one sound after the other, each with its star's pop";
}

TEST(UIStarTest, AStarWithAChimeDelayPopsAtOnceAndSoundsThatMuchLater) {
  TestEngine engine(Stars(), "Result");
  engine.Object("Chime").GetComponent<UIStar>()->UpdateSprite(true);
  EXPECT_EQ(Sprite(engine, "Chime"), "shape:star");
  EXPECT_TRUE(Popping(engine, "Chime")) << "pops with the others";
  EXPECT_TRUE(engine.Capture().Lines("sound").empty());
  engine.RunFrames(4, 0.0625f);
  EXPECT_EQ(engine.Capture().Lines("sound"), (std::vector<std::string>{"4 Ding 1 3"}));
}

TEST(UIStarTest, EmptyingAStarSilencesItsWaitingChime) {
  TestEngine engine(Stars(), "Result");
  auto& star = *engine.Object("Chime").GetComponent<UIStar>();
  star.UpdateSprite(true);
  star.UpdateSprite(false);
  // Eight frames are 0.5 s, twice the chime delay, so a chime still waiting would have sounded by
  // the end.
  engine.RunFrames(8, 0.0625f);
  EXPECT_TRUE(engine.Capture().Lines("sound").empty());
}

TEST(UIStarTest, EmptyingAStarCancelsItsWaitingFill) {
  TestEngine engine(Stars(), "Result");
  UIStar& later = *engine.Object("Later").GetComponent<UIStar>();
  later.UpdateSprite(true);
  // Two frames are 0.125 s, half the pop delay, so the fill is still waiting when the star is
  // emptied. The eight that follow bring the total to 0.625 s, well past it.
  engine.RunFrames(2, 0.0625f);
  later.UpdateSprite(false);
  engine.RunFrames(8, 0.0625f);
  EXPECT_EQ(Sprite(engine, "Later"), "shape:circle");
  EXPECT_FALSE(Popping(engine, "Later"));
  EXPECT_TRUE(engine.Capture().Lines("sound").empty());
}

TEST(UIStarTest, ADelayedFillEndsWithItsHiddenScreen) {
  TestEngine engine(Stars(), "Result");
  engine.Object("Later").GetComponent<UIStar>()->UpdateSprite(true);
  // Hidden before any frame runs, so the whole delay passes while the object is inactive.
  engine.Object("Later").SetActive(false);
  engine.RunFrames(8, 0.0625f);
  EXPECT_EQ(Sprite(engine, "Later"), "shape:circle");
  EXPECT_TRUE(engine.Capture().Lines("sound").empty());
}

}  // namespace
