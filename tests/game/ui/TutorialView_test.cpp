/*
 * Picks a level by index in a TutorialView and checks the hand animation, the hint text, the
 * visibility of both and the lines logged. The index selects an entry of _animTypes, which decides
 * both the clip and the text, and an entry in _levelHints can replace that text. When there is
 * nothing to show, the hand and hint stay hidden and an error line gives the reason. The fixture
 * serves the common three-level setup; the last two tests build scenes of their own.
 */
#include "game/ui/TutorialView.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/ui/UIScaler.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/ui/Text.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// The two messages separate an index beyond the list from an entry that has no animation. They are
// compared in full, markup included, so a change of wording must be made here too.
constexpr const char* kMissingEntry =
    "<color=red> You didn't add animType to list '_animTypes'. </color>";
constexpr const char* kNoSuchAnimation =
    "<color=red> We don't have this type of animation. </color>";

// Levels 0 to 2 are tap, hold and none; the hint label pulses.
class TutorialViewTest : public ::testing::Test {
 protected:
  TutorialViewTest() {
    data_.Game(R"({"boot": "Tut"})")
        .Assets("clips", R"({
          "HandTap": {"type": "AnimationClip", "length": 1, "loop": true, "curves": [
            {"path": "", "property": "localScale.x", "keys": [[0, 1], [1, 1.2]]}]},
          "HandHold": {"type": "AnimationClip", "length": 1, "loop": true, "curves": [
            {"path": "", "property": "localScale.y", "keys": [[0, 1], [1, 0.8]]}]}})")
        .Scene("Tut", R"([
          {"name": "Hint", "components": [{"type": "Text"}, {"type": "UIScaler", "_scale": 1.2}]},
          {"name": "Hand", "components": [
            {"type": "AnimationPlayer", "clips": ["HandTap", "HandHold"]},
            {"type": "TutorialView", "_hold": "HandHold", "_tap": "HandTap",
             "_holdText": "Hold to drill", "_tapText": "Tap to drop",
             "_animTypes": ["TAP", "HOLD", "NONE"], "_hintText": "Hint"}]}])");
    // The engine is built only after the data is complete, which is why it is an optional. One
    // frame lets the scene start, and the clear drops the lines from that, so tests see just their
    // own, stamped with frame 1.
    engine_.emplace(data_, "Tut");
    engine_->RunFrames(1);
    engine_->Capture().Clear();
  }

  // Looks the view up through its object, which works while the hand is hidden; the first call in
  // most tests is made in that state.
  TutorialView& View() { return *engine_->Object("Hand").GetComponent<TutorialView>(); }
  bool Shown(const char* path) { return engine_->Object(path).IsActiveSelf(); }

  // Declared before the engine, so it is destroyed after it.
  DataDir data_;
  std::optional<TestEngine> engine_;
};

TEST_F(TutorialViewTest, HiddenUntilALevelWithATutorial) {
  // The scene data doesn't mark either object inactive, so being hidden here is the view's own
  // doing.
  EXPECT_FALSE(Shown("Hand"));
  EXPECT_FALSE(Shown("Hint"));
}

TEST_F(TutorialViewTest, ATapLevelShowsThePulsingHintAndPlaysTheTapClip) {
  View().SetAnimationByIndex(0);
  EXPECT_TRUE(Shown("Hand"));
  EXPECT_TRUE(Shown("Hint"));
  EXPECT_EQ(engine_->Object("Hand").GetComponent<platform::AnimationPlayer>()->Playing(),
            "HandTap");
  EXPECT_EQ(engine_->Object("Hint").GetComponent<platform::Text>()->GetText(), "Tap to drop");
  EXPECT_TRUE(engine_->Object("Hint").GetComponent<UIScaler>()->IsPopping());
  // The kind is logged before the clip name, which makes it possible to see which entry was used
  // even if no clip follows.
  EXPECT_EQ(engine_->Logs(), (std::vector<std::string>{"1 TAP", "1 HandTap"}));
  // A pop with a fixed number of cycles could have ended by now; the hint must go on for as long
  // as it is visible.
  engine_->RunFrames(100);
  EXPECT_TRUE(engine_->Object("Hint").GetComponent<UIScaler>()->IsPopping()) << "endlessly";
}

TEST_F(TutorialViewTest, AHoldLevelPlaysTheHoldClip) {
  View().SetAnimationByIndex(1);
  EXPECT_EQ(engine_->Object("Hand").GetComponent<platform::AnimationPlayer>()->Playing(),
            "HandHold");
  EXPECT_EQ(engine_->Object("Hint").GetComponent<platform::Text>()->GetText(), "Hold to drill");
}

TEST_F(TutorialViewTest, ALevelWithoutTutorialOrEntryShowsNothingAndSaysWhy) {
  struct Case {
    int level;
    std::vector<std::string> logs;
    std::vector<std::string> errors;
  };
  // Level 2 has an entry, NONE, so the kind is logged before the error. Level 3 is past the three
  // entries, so there is no kind to log and only the error appears.
  const std::vector<Case> cases = {
      {2, {"1 NONE"}, {std::string("1 ") + kNoSuchAnimation}},
      {3, {}, {std::string("1 ") + kMissingEntry}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Both cases share one engine, so the lines of the first must not be counted for the second.
    engine_->Capture().Clear();
    View().SetAnimationByIndex(c.level);
    EXPECT_EQ(engine_->Logs(), c.logs);
    EXPECT_EQ(engine_->Errors(), c.errors);
    EXPECT_FALSE(Shown("Hand"));
    EXPECT_FALSE(Shown("Hint"));
  }
}

TEST(TutorialViewLevelHintsTest, ALevelsOwnHintReplacesTheKindsTextWhereItHasOne) {
  DataDir data;
  data.Game(R"({"boot": "Tut"})")
      .Assets("clips", R"({"Clip": {"type": "AnimationClip", "curves": []}})")
      .Scene("Tut", R"([
          {"name": "Hint", "components": [{"type": "Text"}]},
          {"name": "Hand", "components": [{"type": "AnimationPlayer", "clips": ["Clip"]},
            {"type": "TutorialView", "_hold": "Clip", "_tap": "Clip",
             "_holdText": "Hold", "_tapText": "Tap", "_animTypes": ["HOLD", "HOLD", "TAP"],
             "_levelHints": ["Hold until flat", ""], "_hintText": "Hint"}]}])");
  TestEngine engine(data, "Tut");
  // Switches level and reads the label in one step. The same view is used for all three calls, so
  // a text left from the level before would show up as a mismatch.
  const auto hint = [&](int level) {
    engine.Object("Hand").GetComponent<TutorialView>()->SetAnimationByIndex(level);
    return engine.Object("Hint").GetComponent<platform::Text>()->GetText();
  };
  // Levels 0 and 1 are both HOLD, so the differing text can come only from the hint list. That
  // list has two entries for three levels, which makes level 2 the case beyond its end.
  EXPECT_EQ(hint(0), "Hold until flat");
  EXPECT_EQ(hint(1), "Hold") << "an empty entry keeps the kind's text";
  EXPECT_EQ(hint(2), "Tap") << "past the list's end likewise";
}

TEST(TutorialViewShortListTest, TwoEntriesAndLevelTwoIsTheMissingEntryError) {
  DataDir data;
  data.Game(R"({"boot": "Tut"})")
      .Assets("clips", R"({"Clip": {"type": "AnimationClip", "curves": []}})")
      .Scene("Tut", R"([{"name": "Hint", "components": [{"type": "Text"}]},
          {"name": "Hand", "components": [{"type": "AnimationPlayer", "clips": ["Clip"]},
            {"type": "TutorialView", "_hold": "Clip", "_tap": "Clip",
             "_animTypes": ["TAP", "TAP"], "_hintText": "Hint"}]}])");
  TestEngine engine(data, "Tut");
  // Two entries allow indexes 0 and 1, so 2 is the first one outside. No frame has run in this
  // test, hence the 0 before the message.
  engine.Object("Hand").GetComponent<TutorialView>()->SetAnimationByIndex(2);
  EXPECT_EQ(engine.Errors(), std::vector<std::string>{std::string("0 ") + kMissingEntry});
  EXPECT_FALSE(engine.Object("Hand").IsActiveSelf());
}

}  // namespace
