/*
 * Tests an overlay that fades by changing the opacity of a canvas group and raises an event at a
 * set point of the fade. The fixture starts the scene, attaches a probe to the event and runs one
 * frame, so a first leg covers frames 2 to 5. Tests start a fade, sample the opacity frame by
 * frame and compare the probe's entries, which join frame and opacity as in "5:0". The fader
 * remembers whether it has faded out before, so the order of calls within a test matters.
 */
#include "game/flow/Fader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/VoidEvent.h"
#include "platform/base/Trace.h"
#include "platform/data/Errors.h"
#include "platform/ui/CanvasGroup.h"
#include "support/SceneHarness.h"

using Quorvel::Event::Void;

namespace {

// A fade leg of one second at four frames a second: a leg started after frame N ends in N + 4.
class FaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Assets(R"({"Done": {"type": "VoidEvent"}})");
    world.Scene("Main", R"({"objects": [{"name": "Overlay", "components": [
      {"type": "CanvasGroup", "alpha": 0.3},
      {"type": "Fader", "_onFadeDone": "Done"}]}]})");
    world.SetDeltaTime(0.25f);
    engine = &world.Start("Main");
    fader = &world.Get<Fader>("Main", "Overlay");
    group = &world.Get<platform::CanvasGroup>("Main", "Overlay");
    // The frame and the overlay's opacity at each raise of the fade-done channel: "5:0".
    done = std::make_unique<RaiseProbe<Void>>(
        world.Asset<Quorvel::Event::VoidEvent>("Done"), [this](const Void&) {
          return std::to_string(engine->Frame()) + ":" + platform::Trace::Format(group->Alpha());
        });
    world.RunFrames(1);
  }
  // The opacity after each of the next frames.
  std::vector<float> AlphaOver(int frames) {
    // Entry i is the opacity after i + 1 frames, so in a leg just started index 1 is half time and
    // index 3 is the end.
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      world.RunFrames(1);
      out.push_back(group->Alpha());
    }
    return out;
  }

  // Declared first and so destroyed last: the pointers below refer to objects inside it, and the
  // probe is gone before the scene is.
  SceneHarness world;
  platform::Engine* engine = nullptr;
  Fader* fader = nullptr;
  platform::CanvasGroup* group = nullptr;
  std::unique_ptr<RaiseProbe<Void>> done;
};

using Seen = std::vector<std::string>;

TEST_F(FaderTest, FirstFadeOutClearsTheOverlayInOneLegAndReportsWhenClear) {
  fader->FadeOut();
  EXPECT_EQ(group->Alpha(), 1.0f) << "opaque at once";
  const std::vector<float> alpha = AlphaOver(6);
  EXPECT_NEAR(alpha[1], 0.5f, 1e-6f) << "in-out sine is half way at half time";
  EXPECT_EQ(alpha[3], 0.0f);
  EXPECT_EQ(done->seen, (Seen{"5:0"}));
}

TEST_F(FaderTest, SecondFadeOutCoversThenClearsReportingAtFullOpacityHalfWay) {
  fader->FadeOut();
  // Finishes the first fade in frame 5 and then drops its report, so that only the second fade's
  // remains to be checked.
  world.RunUntil(5);
  done->seen.clear();
  fader->FadeOut();
  EXPECT_EQ(group->Alpha(), 0.0f) << "clear at once";
  // The covering leg takes frames 6 to 9 and the clearing leg 10 to 13, so indexes 3, 5 and 7 are
  // full cover, half clear and clear.
  const std::vector<float> alpha = AlphaOver(10);
  EXPECT_EQ(alpha[3], 1.0f);
  EXPECT_NEAR(alpha[5], 0.5f, 1e-6f);
  EXPECT_EQ(alpha[7], 0.0f) << "two legs: twice the fade time";
  EXPECT_EQ(done->seen, (Seen{"9:1"})) << "once, at the midpoint";
}

TEST_F(FaderTest, FadeInOutLeavesTheFirstFadeOutPending) {
  fader->FadeInOut();
  // Both legs of FadeInOut are over by frame 9, with the report at full cover in frame 5. The
  // FadeOut that follows has one leg and reports when clear, in frame 13.
  world.RunUntil(9);
  EXPECT_EQ(group->Alpha(), 0.0f);
  fader->FadeOut();
  EXPECT_EQ(group->Alpha(), 1.0f) << "still the first FadeOut: opaque to clear";
  world.RunUntil(13);
  EXPECT_EQ(group->Alpha(), 0.0f);
  EXPECT_EQ(done->seen, (Seen{"5:1", "13:0"}));
}

TEST_F(FaderTest, CoverGoesFromWhereItIsToOpaqueAndReportsThereWithoutClearing) {
  fader->Cover();
  EXPECT_EQ(group->Alpha(), 0.3f) << "starts from its present opacity";
  const std::vector<float> alpha = AlphaOver(8);
  // Half way from 0.3 to 1 is 0.3 + 0.35.
  EXPECT_NEAR(alpha[1], 0.65f, 1e-6f);
  EXPECT_EQ(alpha[3], 1.0f);
  EXPECT_EQ(alpha[7], 1.0f) << "stays opaque until told to clear";
  EXPECT_EQ(done->seen, (Seen{"5:1"}));
}

TEST_F(FaderTest, UncoverClearsWithoutReportingAndCoverTakesOverMidWay) {
  fader->Cover();
  world.RunUntil(5);
  done->seen.clear();
  fader->Uncover();
  const std::vector<float> clearing = AlphaOver(2);
  EXPECT_NEAR(clearing[1], 0.5f, 1e-6f);
  // Covering again half way stops the clearing leg, so the two never fight.
  fader->Cover();
  const std::vector<float> covering = AlphaOver(4);
  // The leg starts from 0.5, so half time gives 0.75. It still lasts the full second, from frame 7
  // to frame 11, though it has less far to go.
  EXPECT_NEAR(covering[1], 0.75f, 1e-6f);
  EXPECT_EQ(covering[3], 1.0f);
  EXPECT_EQ(done->seen, (Seen{"11:1"})) << "only the cover reports";
}

}  // namespace

namespace {

// Starting the scene without a canvas group succeeds; the error comes only when a fade needs it,
// and its text names the component, the object and the field.
TEST(FaderWithoutCanvasGroup, FadingFailsNamingWhatTheObjectLacks) {
  SceneHarness world;
  world.Assets(R"({"Done": {"type": "VoidEvent"}})");
  world.Scene("Main", R"({"objects": [{"name": "Overlay", "components": [
    {"type": "Fader", "_onFadeDone": "Done"}]}]})");
  world.Start("Main");
  try {
    world.Get<Fader>("Main", "Overlay").FadeOut();
    // Reached only if FadeOut returns normally, which would otherwise let the test pass without
    // checking anything.
    FAIL() << "expected a null reference";
  } catch (const platform::NullReferenceError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Fader on 'Overlay', field '_canvasGroup' (a CanvasGroup on the fader's own "
              "object): the reference is not set");
  }
}

}  // namespace
