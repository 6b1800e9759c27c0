/*
 * Spins Circle rings and checks their turn, height, timer and the SpinEnded raise. Scene() builds
 * two parts with a ring each, and the shared CurPart variable decides which ring answers requests;
 * it starts at 0, so Ring() without an argument gives the current one. StartSpinningAndGoingDown
 * makes its first move within the call, unless the duration is 0, and later ones frame by frame,
 * until the timer reaches the duration or a stop is seen. Either way the spin raises its end once.
 * SetIdealPosition and Reset then place the ring anew.
 */
#include "game/stations/Circle.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/data/Errors.h"
#include "platform/object/Transform.h"
#include "references/Variable.h"
#include "support/SceneHarness.h"

using platform::Quaternion;
using platform::Vector3;
using Quorvel::ReferenceSystem::FloatVariable;

namespace {

constexpr const char* kAssets = R"({
  "CurPart": {"type": "FloatVariable", "_value": 0},
  "RingHeight": {"type": "FloatVariable", "_value": 0.5},
  "SpinEnded": {"type": "BehaviourEvent"}
})";

// Two parts at the station's x, index 0 and 1, each with a ring; the ring of part 0 turns 10
// degrees a frame and sinks from 1 to 0.4 (its second key) and on to 0.
std::string Scene(const std::string& heightKeys = "[[0, 1], [0.5, 0.4], [1, 0]]") {
  // Both ring objects are named "Ring" and share one event, so a raise line reads "SpinEnded Ring"
  // for either of them.
  std::string out = R"({"objects": [)";
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    out += std::string(i ? ", " : "") + R"({"name": "Part)" + n +
           R"(", "components": [{"type": "FactoryPart", "_index": )" + n +
           R"(, "_curPart": "CurPart"}], "children": [{"name": "Ring", "position": [0, 0.5, 0],
             "components": [{"type": "Circle", "_spinningPart": "Part)" +
           n + R"(/Ring",
               "_spinRotation": {"keys": [[0, 10], [1, 10]]},
               "_spinHeight": {"keys": )" +
           heightKeys + R"(},
               "_onSpinEnded": "SpinEnded", "_curPart": "CurPart", "_circleHeight": "RingHeight"}]}]})";
  }
  return out + "]}";
}

class CircleTest : public ::testing::Test {
 protected:
  void Load(float dt, const std::string& scene = Scene()) {
    world.Assets(kAssets);
    world.Scene("Level", scene);
    world.SetDeltaTime(dt);
    world.Start("Level");
  }
  Circle& Ring(int part = 0) {
    return world.Get<Circle>("Level", "Part" + std::to_string(part) + "/Ring");
  }
  platform::Transform& RingTransform(int part = 0) { return Ring(part).GetTransform(); }
  float Turned(int part = 0) { return RingTransform(part).EulerAngles().y; }
  std::vector<std::string> Raises() { return world.LinesOf("raise"); }

  SceneHarness world;
};

TEST_F(CircleTest, TurnsByTheCurvesValueEachFrameWhateverTheFrameTime) {
  const struct {
    float dt;
    float timeScale;
  } cases[] = {{0.1f, 1}, {0.02f, 1}, {0.1f, 0}};
  // The last case stops game time: the timer stays at 0, yet the ring turns on, since the turn is
  // added per frame and not per second.
  for (const auto& c : cases) {
    SCOPED_TRACE("dt " + std::to_string(c.dt) + ", time scale " + std::to_string(c.timeScale));
    SceneHarness fresh;
    fresh.Assets(kAssets);
    fresh.Scene("Level", Scene());
    fresh.SetDeltaTime(c.dt);
    fresh.Start("Level").SetTimeScale(c.timeScale);
    Circle& ring = fresh.Get<Circle>("Level", "Part0/Ring");
    ring.StartSpinningAndGoingDown(100);
    EXPECT_NEAR(ring.GetTransform().EulerAngles().y, 10.0f, 1e-3f) << "the first turn at the start";
    fresh.RunFrames(3);
    EXPECT_NEAR(ring.GetTransform().EulerAngles().y, 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ring.Timer(), 3 * c.dt * c.timeScale);
  }
}

TEST_F(CircleTest, SinksAlongItsCurveAndEndsAtMaxDurationWithoutApplyingTheEnd) {
  Load(0.25f);
  Ring().StartSpinningAndGoingDown(1);
  // Between keys the height is linear: halfway from 1 to 0.4 is 0.7, halfway from 0.4 to 0 is 0.2.
  const std::vector<float> heights{1.0f, 0.7f, 0.4f, 0.2f};  // t = 0, 0.25, 0.5, 0.75
  for (std::size_t frame = 0; frame < heights.size(); ++frame) {
    EXPECT_FLOAT_EQ(RingTransform().Position().y, heights[frame]) << "frame " << frame;
    EXPECT_EQ(Raises(), std::vector<std::string>{});
    // Runs after the checks, so the fourth frame, which takes the timer to 1 and ends the spin, is
    // judged below the loop.
    world.RunFrames(1);
  }
  EXPECT_FLOAT_EQ(RingTransform().Position().y, 0.2f) << "t = 1 is never applied";
  EXPECT_EQ(Raises(), std::vector<std::string>{"raise SpinEnded Ring"});
  EXPECT_EQ(Ring().Timer(), 1.0f) << "kept after the end";
}

TEST_F(CircleTest, AStopEndsTheSpinAtTheNextCheckWithoutAnotherMove) {
  Load(0.1f);
  Ring().StartSpinningAndGoingDown(10);
  world.RunFrames(2);
  const Vector3 at = RingTransform().Position();
  const float turned = Turned();
  // The call itself raises nothing; the next frame sees the stop, raises the end and leaves
  // position and turn as they were.
  Ring().StopSpinning(123);
  EXPECT_EQ(Raises(), std::vector<std::string>{});
  world.RunFrames(1);
  EXPECT_EQ(Raises(), std::vector<std::string>{"raise SpinEnded Ring"});
  world.RunFrames(3);
  EXPECT_EQ(RingTransform().Position(), at);
  EXPECT_EQ(Turned(), turned);
  EXPECT_EQ(Raises().size(), 1u);
}

TEST_F(CircleTest, ARingThatIsNotCurrentIgnoresEveryRequest) {
  Load(0.1f);
  const Vector3 at = RingTransform(1).Position();
  Ring(1).StartSpinningAndGoingDown(10);
  Ring(1).SetIdealPosition();
  world.RunFrames(5);
  EXPECT_EQ(RingTransform(1).Position(), at);
  EXPECT_EQ(Turned(1), 0.0f);

  // The line moved on after the start: the stop no longer reaches the spinning ring.
  Ring(0).StartSpinningAndGoingDown(0.5f);
  // With CurPart at 1 the stop for ring 0 is ignored, so its spin lasts its full 0.5 seconds, five
  // frames of 0.1.
  world.Asset<FloatVariable>("CurPart").SetValue(1);
  Ring(0).StopSpinning(0);
  world.RunFrames(4);
  EXPECT_EQ(Raises(), std::vector<std::string>{});
  world.RunFrames(1);
  EXPECT_EQ(Raises(), std::vector<std::string>{"raise SpinEnded Ring"});
}

TEST_F(CircleTest, AStopBeforeAnyStartIsForgottenByTheStart) {
  Load(0.1f);
  // Were this stop kept, the spin would end at its next check; 40 degrees are the turn at the
  // start plus three frames of 10.
  Ring().StopSpinning(0);
  Ring().StartSpinningAndGoingDown(10);
  world.RunFrames(3);
  EXPECT_EQ(Raises(), std::vector<std::string>{});
  EXPECT_NEAR(Turned(), 40.0f, 1e-3f);
}

TEST_F(CircleTest, TwoStartsRunTwoSpinsThatEachEndOnce) {
  Load(0.25f);
  Ring().StartSpinningAndGoingDown(1);
  Ring().StartSpinningAndGoingDown(1);
  // Both add the frame time to the one timer: 0.25, 0.5, 0.75, 1 ends the second, 1.25 the first.
  world.RunFrames(2);
  // Two frames are half a second, but the shared timer already stands at 1.
  EXPECT_EQ(Raises(), (std::vector<std::string>{"raise SpinEnded Ring"}));
  world.RunFrames(1);
  EXPECT_EQ(Raises(), (std::vector<std::string>{"raise SpinEnded Ring", "raise SpinEnded Ring"}));
  world.RunFrames(3);
  EXPECT_EQ(Raises().size(), 2u);
}

TEST_F(CircleTest, NoTimeToSpinEndsAtOnceWithoutMoving) {
  Load(0.1f);
  const Vector3 at = RingTransform().Position();
  Ring().StartSpinningAndGoingDown(0);
  // No frame has run: the end check comes before the first move, so the raise happens within the
  // call and the ring stays at 0.5 instead of jumping to the curve's 1.
  EXPECT_EQ(Raises(), std::vector<std::string>{"raise SpinEnded Ring"});
  EXPECT_EQ(RingTransform().Position(), at);
}

TEST_F(CircleTest, SetIdealPositionLandsExactlyOnTheSecondKeysWithinATenthOfASecond) {
  for (const float dt : {1.0f / 60.0f, 0.03f, 0.25f}) {
    SCOPED_TRACE("dt " + std::to_string(dt));
    SceneHarness fresh;
    fresh.Assets(kAssets);
    fresh.Scene("Level", Scene("[[0, 0.7], [0.5, 0.4], [1, 0]]"));
    fresh.SetDeltaTime(dt);
    fresh.Start("Level");
    Circle& ring = fresh.Get<Circle>("Level", "Part0/Ring");
    ring.StartSpinningAndGoingDown(100);  // from 0.7, turned 10 degrees
    // Ends the spin first, so that its own moves don't disturb the placing that follows.
    ring.StopSpinning(0);
    fresh.RunFrames(1);
    ring.SetIdealPosition();
    // At 0.25 a single frame is longer than the tenth of a second, so the check is kept to the
    // shorter frame times.
    if (dt < 0.1f) {
      EXPECT_GT(ring.GetTransform().Position().y, 0.4f) << "not there at once";
    }
    // Seven frames of 1/60 are about 0.117 seconds, just past the tenth.
    fresh.RunFrames(7);
    EXPECT_EQ(ring.GetTransform().Position(), (Vector3{0, 0.4f, 0}));
    // The ring has already turned 10 degrees, so the key's value is an absolute angle: adding it
    // would give 20.
    const Quaternion target = Quaternion::AngleAxis(10, Vector3::Up());
    const Quaternion got = ring.GetTransform().Rotation();
    EXPECT_NEAR(got.y, target.y, 1e-7f);
    EXPECT_NEAR(got.w, target.w, 1e-7f);
    EXPECT_EQ(got.x, 0.0f);
    EXPECT_EQ(got.z, 0.0f);
  }
}

TEST_F(CircleTest, ACurveWithoutTheSecondKeySetIdealPositionReadsIsADataError) {
  try {
    // The error must come from loading, before a request reads the absent key.
    Load(0.1f, Scene("[[0, 1]]"));
    ADD_FAILURE() << "a one-key height curve loaded";
  } catch (const platform::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("/_spinHeight/keys: this curve is read at its key 1"),
              std::string::npos)
        << e.what();
  }
}

TEST_F(CircleTest, ResetPutsTheRingBackToItsHeightButKeepsItsTurn) {
  Load(0.1f);
  Ring().StartSpinningAndGoingDown(10);
  Ring().StopSpinning(0);
  world.RunFrames(2);
  // Changed after the start, so 0.25 shows that Reset takes the variable's present value; the 10
  // degrees come from the turn at the start.
  world.Asset<FloatVariable>("RingHeight").SetValue(0.25f);
  Ring().Reset();
  EXPECT_EQ(RingTransform().LocalPosition(), (Vector3{0, 0.25f, 0}));
  EXPECT_NEAR(Turned(), 10.0f, 1e-3f);
}

}  // namespace
