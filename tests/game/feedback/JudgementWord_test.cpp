/*
 * Drives the judgement word through a one-object scene and reads back the text, colour, opacity
 * and scale it leaves on its neighbouring components. The fixture writes the scene data, starts
 * the engine on it and steps one frame before the test body runs. The tests then call a show
 * method and step frames of 0.1 s to land on chosen moments of the one-second timeline.
 */
#include "game/feedback/JudgementWord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/object/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/TestSupport.h"

using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A word of 1 s at 10 frames a second: it pops up to 0.2 s, settles by 0.4 s and fades from 0.6 s.
class JudgementWordTest : public ::testing::Test {
 protected:
  JudgementWordTest() {
    data_.Game(R"({"boot": "Word"})").Scene("Word", R"([
          {"name": "Word", "components": [{"type": "UIRect"}, {"type": "Text"},
            {"type": "CanvasGroup"}, {"type": "JudgementWord", "_time": 1,
             "_badText": "Oops", "_badColor": [1, 0, 0, 1]}]}])");
    engine_.emplace(data_, "Word");
    Run(1);
  }
  void Run(int frames) { engine_->RunFrames(frames, 0.1f); }
  platform::SceneObject& Object() { return engine_->Object("Word"); }
  JudgementWord& Word() { return *Object().GetComponent<JudgementWord>(); }
  platform::Text& Label() { return *Object().GetComponent<platform::Text>(); }
  float Alpha() { return Object().GetComponent<platform::CanvasGroup>()->Alpha(); }
  float Scale() { return Object().GetTransform().LocalScale().x; }

  DataDir data_;
  // Optional because the engine can be built only once the constructor body has written the scene
  // data.
  std::optional<TestEngine> engine_;
};

TEST_F(JudgementWordTest, HiddenUntilAVerdictArrives) {
  EXPECT_EQ(Alpha(), 0);
}

TEST_F(JudgementWordTest, EachVerdictShowsItsWordInItsColour) {
  struct Case {
    void (JudgementWord::*show)();
    const char* word;
    float red, green;
  };
  // The first two words and colours come from the component's defaults, while "Oops" and red come
  // from the scene data.
  for (const Case& c : {Case{&JudgementWord::ShowIdeal, "Perfect!", 1, 0.84f},
                        Case{&JudgementWord::ShowGood, "Good", 0.55f, 0.95f},
                        Case{&JudgementWord::ShowBad, "Oops", 1, 0}}) {
    (Word().*c.show)();
    EXPECT_EQ(Label().GetText(), c.word);
    EXPECT_EQ(Label().GetColor().r, c.red) << c.word;
    EXPECT_EQ(Label().GetColor().g, c.green) << c.word;
    EXPECT_EQ(Alpha(), 1) << c.word << " shows at once";
  }
}

TEST_F(JudgementWordTest, PopsBiggerForIdealThenSettlesAndFadesAway) {
  Word().ShowIdeal();
  EXPECT_EQ(Scale(), 0.5f) << "starts small";
  Run(2);
  const float idealPeak = Scale();
  EXPECT_NEAR(idealPeak, 1.35f, 1e-5f) << "the top of the pop";
  Run(3);
  EXPECT_NEAR(Scale(), 1, 1e-5f) << "settled";
  EXPECT_EQ(Alpha(), 1);
  // Seven frames after the verdict is 0.7 s, just inside the fade; the four after that reach 1.1
  // s, past the end.
  Run(2);
  EXPECT_LT(Alpha(), 1) << "fading";
  Run(4);
  EXPECT_EQ(Alpha(), 0) << "gone when its time is up";

  Word().ShowBad();
  Run(2);
  EXPECT_NEAR(Scale(), 1.1f, 1e-5f) << "a plainer pop for the others";
}

TEST_F(JudgementWordTest, ANewVerdictRestartsTheWord) {
  Word().ShowGood();
  // Eight frames are 0.8 s, well into the fade. Five frames after the restart the new word is at
  // 0.5 s and still opaque, whereas the old timeline would have ended.
  Run(8);
  ASSERT_LT(Alpha(), 1);
  Word().ShowIdeal();
  EXPECT_EQ(Alpha(), 1);
  Run(5);
  EXPECT_EQ(Alpha(), 1) << "the old fade no longer runs";
}

}  // namespace
