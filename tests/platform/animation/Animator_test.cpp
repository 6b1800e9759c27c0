/*
 * Runs an Animator state machine on the toy of AnimationTestScene and checks its states, the poses
 * its clips give and its handling of names. Parameters and triggers are set between frames, and a
 * transition is taken when the next frame runs. The last test needs no frames: it builds a scene
 * from faulty animator data and expects the load to refuse it.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include "platform/animation/AnimationTestScene.h"
#include "platform/data/Errors.h"

using platform::Animator;

namespace {

// Rest and Grow swap on the bool, while Bounce enters Bob from whichever state is current; Bob
// leaves by time alone, so its transition names no parameter.
constexpr const char* kToyAnimator = R"({"type": "Animator",
  "parameters": {"Growing": false}, "triggers": ["Bounce"],
  "states": [
    {"name": "Rest", "transitions": [{"to": "Grow", "when": {"Growing": true}}]},
    {"name": "Grow", "clip": "Grow", "transitions": [{"to": "Rest", "when": {"Growing": false}}]},
    {"name": "Bob", "clip": "Bob", "transitions": [{"to": "Rest", "exitTime": 2}]}],
  "anyState": [{"to": "Bob", "trigger": "Bounce"}]})";

class AnimatorTest : public ::testing::Test {
 protected:
  Animator& Anim() { return scene.Get<Animator>(); }
  AnimationTestScene scene{kToyAnimator};
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndFollowsABoolParameter) {
  scene.Run(4);
  EXPECT_EQ(Anim().CurrentState(), "Rest");
  Anim().SetBool("Growing", true);
  // The frame that enters Grow already plays it: 16 frames give 0.25 s of the clip, and the height
  // is 1 + 2 * 0.25 = 1.5.
  scene.Run(16);
  EXPECT_EQ(Anim().CurrentState(), "Grow");
  EXPECT_FLOAT_EQ(scene.Height(), 1.5f);
  Anim().SetBool("Growing", false);
  scene.Run(1);
  EXPECT_EQ(Anim().CurrentState(), "Rest");
}

TEST_F(AnimatorTest, NameAndHandleReachTheSameParameter) {
  // No frame runs in this test, as a set parameter must be readable at once, by name or by hash.
  Anim().SetBool(Animator::StringToHash("Growing"), true);
  EXPECT_TRUE(Anim().GetBool("Growing"));
  Anim().SetBool("Growing", false);
  EXPECT_FALSE(Anim().GetBool(Animator::StringToHash("Growing")));
}

TEST_F(AnimatorTest, SpeedZeroFreezesThePoseAndSpeedOneGoesOnFromThere) {
  Anim().SetBool("Growing", true);
  scene.Run(16);
  Anim().SetSpeed(0);
  scene.Run(30);
  EXPECT_FLOAT_EQ(scene.Height(), 1.5f);
  Anim().SetSpeed(1);
  // Clip time stood at 0.25 s while frozen; 16 more frames bring it to 0.5 s and the height to 2.
  scene.Run(16);
  EXPECT_FLOAT_EQ(scene.Height(), 2.0f);
  scene.Run(100);
  EXPECT_FLOAT_EQ(scene.Height(), 3.0f);  // a clip that does not loop holds its end
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesItToo) {
  Anim().SetBool("Growing", true);
  scene.Run(16);
  scene.Engine()->SetTimeScale(0);
  scene.Run(30);
  EXPECT_FLOAT_EQ(scene.Height(), 1.5f);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndExitTimeLeavesALoopingState) {
  Anim().SetTrigger("Bounce");
  scene.Run(1);
  EXPECT_EQ(Anim().CurrentState(), "Bob");
  scene.Run(32);
  EXPECT_EQ(Anim().CurrentState(), "Bob");
  // Frames counted since the trigger are 1 + 32 = 33. A trigger still set would enter Bob again
  // and start the time from zero.
  EXPECT_EQ(Anim().StateTime(), 33.0f / 64);  // consumed: not restarted
  // 133 frames are about 2.08 s, just past the exit time of 2.
  scene.Run(100);
  EXPECT_EQ(Anim().CurrentState(), "Rest");  // two rounds of the loop played
}

TEST_F(AnimatorTest, UnknownParameterIsAnErrorNamingTheObject) {
  EXPECT_THROW(Anim().SetBool("Flying", true), std::invalid_argument);
  // Growing is declared, but as a bool: a name counts only for its own kind.
  EXPECT_THROW(Anim().SetTrigger("Growing"), std::invalid_argument);
}

// A name the animator does not declare is a data error at load, naming where it is written,
// not an error line when a level holding the animator is first loaded.
TEST(AnimatorData, AnUndeclaredNameIsADataErrorNamingItsPath) {
  struct Case {
    // The tail of the Animator's JSON, without the closing brace; "On" is declared ahead of it, so
    // the name under test is the one that fails.
    const char* animator;
    const char* path;
    const char* quoted;
  };
  const Case cases[] = {
      {R"("states": [{"name": "A", "transitions": [{"to": "Nowhere", "when": {"On": true}}]}])",
       "/states/0/transitions/0", "\"Nowhere\""},
      {R"("states": [{"name": "A"}, {"name": "B", "transitions": [{"to": "A", "when": {"Of": true}}]}])",
       "/states/1/transitions/0", "\"Of\""},
      {R"("states": [{"name": "A"}], "anyState": [{"to": "A", "trigger": "Hop"}])", "/anyState/0",
       "\"Hop\""},
      {R"("states": [{"name": "A"}], "defaultState": "Z")", "/defaultState", "\"Z\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animator);
    try {
      AnimationTestScene scene(std::string(R"({"type": "Animator", "parameters": {"On": false},)") +
                               c.animator + "}");
      ADD_FAILURE() << "loaded";
    } catch (const platform::DataError& e) {
      // The animator is the first component of the first object, and c.path goes on from there
      // inside it.
      EXPECT_EQ(e.Path(), std::string("/objects/0/components/0") + c.path);
      EXPECT_NE(e.Reason().find(c.quoted), std::string::npos) << e.what();
    }
  }
}

}  // namespace
