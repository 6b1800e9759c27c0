/*
 * Drives UIScaler components through a test engine, with pop lengths counted in frames. Each test
 * builds a fresh scene and runs one frame so that the components start, then looks at the popping
 * state, the object's scale or the engine's tween count. Frames of 0.125 s are exact in binary, so
 * two of them land precisely on the end of a 0.25 s leg.
 */
#include "game/ui/UIScaler.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/TestSupport.h"

using platform::Vector3;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

DataDir Scalers() {
  DataDir data;
  data.Game(R"({"boot": "Pop"})").Scene("Pop", R"([
        {"name": "Star", "components": [{"type": "UIScaler", "_scale": 0.5, "_time": 0.25}]},
        {"name": "Hint", "components": [{"type": "UIScaler", "_scale": 2, "_time": 0.25,
                                          "_onStart": true}]}])");
  return data;
}

TEST(UIScalerTest, PopupWhilePoppingIsIgnored) {
  TestEngine engine(Scalers(), "Pop");
  engine.RunFrames(1);
  auto& star = engine.Object("Star");
  auto* scaler = star.GetComponent<UIScaler>();
  // Taken after the first frame, in which Hint starts its own pop, so the difference below is
  // Star's alone.
  const auto before = engine->Tweens().Count();
  scaler->Popup(2);
  scaler->Popup(2);
  EXPECT_EQ(engine->Tweens().Count(), before + 1);

  engine.RunFrames(2, 0.125f);
  EXPECT_EQ(star.GetTransform().LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}))
      << "end of the first leg";
  // Two cycles are four legs: one second, not two.
  engine.RunFrames(6, 0.125f);
  EXPECT_FALSE(scaler->IsPopping());
  EXPECT_EQ(star.GetTransform().LocalScale(), Vector3::One());
}

TEST(UIScalerTest, ANewPopStartsOnceTheLastHasEnded) {
  TestEngine engine(Scalers(), "Pop");
  engine.RunFrames(1);
  auto* scaler = engine.Object("Star").GetComponent<UIScaler>();
  scaler->Popup(1);
  // One cycle is two legs of 0.25 s: 0.5 s, or four frames.
  engine.RunFrames(4, 0.125f);
  ASSERT_FALSE(scaler->IsPopping());
  scaler->Popup(1);
  EXPECT_TRUE(scaler->IsPopping());
}

TEST(UIScalerTest, MoreCyclesThanTheLegsCanCountStillPopAndEndBack) {
  // Twice each of these overflows an int; the pop plays as many whole cycles as it can count.
  for (const int loops : {(1 << 30) + 1, std::numeric_limits<int>::max()}) {
    TestEngine engine(Scalers(), "Pop");
    engine.RunFrames(1);
    auto& star = engine.Object("Star");
    auto* scaler = star.GetComponent<UIScaler>();
    scaler->Popup(loops);
    // Eight frames are 1 s, four whole legs, so the scale is back at one while the pop still has
    // cycles to play.
    engine.RunFrames(8, 0.125f);
    EXPECT_TRUE(scaler->IsPopping()) << loops;
    EXPECT_EQ(star.GetTransform().LocalScale(), Vector3::One()) << loops;
  }
}

TEST(UIScalerTest, OnStartPopsEndlesslyFromTheFirstFrame) {
  TestEngine engine(Scalers(), "Pop");
  auto* hint = engine.Object("Hint").GetComponent<UIScaler>();
  EXPECT_FALSE(hint->IsPopping()) << "not before the first frame";
  engine.RunFrames(1);
  EXPECT_TRUE(hint->IsPopping());
  engine.RunFrames(40, 0.125f);
  EXPECT_TRUE(hint->IsPopping()) << "an endless pop never completes";
  const auto count = engine->Tweens().Count();
  // An endless pop counts as one in progress, so a finite request is ignored too.
  hint->Popup(2);
  EXPECT_EQ(engine->Tweens().Count(), count);
}

}  // namespace
