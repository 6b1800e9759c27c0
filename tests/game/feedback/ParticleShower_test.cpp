/*
 * Plays particle showers from a JSON scene and reads back, from each particle system, how often it
 * played and where its last burst was. Showing moves the shower to its next place and plays the
 * effects gathered from itself and its children, wrapping round at the end of its list. The
 * outcome calls play on one kind of shower only, chosen by its defeat flag, and a call that does
 * not play leaves the turn unused.
 */
#include "game/feedback/ParticleShower.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "support/TestSupport.h"

using platform::ParticleSystem;
using platform::Vector3;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

// A shower with three places and three effects: one on itself, one nested, one hidden.
DataDir Showers() {
  // Only Bad sets the defeat flag, so it answers failures and Good answers successes.
  DataDir data;
  data.Game(R"({"boot": "Fx"})").Scene("Fx", R"([
        {"name": "P1", "position": [1, 0, 0]}, {"name": "P2", "position": [2, 0, 0]},
        {"name": "P3", "position": [3, 5, 0]},
        {"name": "Good", "components": [{"type": "ParticleSystem"}, {"type": "ParticleShower",
          "_visiblePositions": ["P1", "P2", "P3"]}], "children": [
            {"name": "Sparks", "children": [{"name": "Inner", "components": [{"type": "ParticleSystem"}]}]},
            {"name": "Off", "active": false, "components": [{"type": "ParticleSystem"}]}]},
        {"name": "Bad", "components": [{"type": "ParticleSystem"}, {"type": "ParticleShower",
          "_visiblePositions": ["P3"], "_defeatParticles": true}]}])");
  return data;
}

class ParticleShowerTest : public ::testing::Test {
 protected:
  ParticleShowerTest() : engine_(Showers(), "Fx") { engine_.RunFrames(1); }
  ParticleShower& Shower(const char* name) {
    return *engine_.Object(name).GetComponent<ParticleShower>();
  }
  ParticleSystem& Fx(const char* path) {
    return *engine_.Object(path).GetComponent<ParticleSystem>();
  }

  TestEngine engine_;
};

TEST_F(ParticleShowerTest, PlacesAreUsedInTurn) {
  std::vector<Vector3> places;
  // Four plays over three places: the fourth wraps round to P1 at (1, 0, 0).
  for (int i = 0; i < 4; ++i) {
    Shower("Good").ShowParticles();
    places.push_back(Fx("Good").LastBurstPosition());
    EXPECT_EQ(Fx("Good/Sparks/Inner").LastBurstPosition(), places.back()) << "every effect moves";
  }
  EXPECT_EQ(places, (std::vector<Vector3>{{1, 0, 0}, {2, 0, 0}, {3, 5, 0}, {1, 0, 0}}));
  EXPECT_EQ(Fx("Good").PlayCount(), 4);
  EXPECT_EQ(Fx("Good/Off").PlayCount(), 0) << "effects hidden at creation are not gathered";
  // The shower's own object has moved too, and rests at the place of the fourth play.
  EXPECT_EQ(engine_.Object("Good").GetTransform().Position(), (Vector3{1, 0, 0}));
}

TEST_F(ParticleShowerTest, ASinglePlaceIsAlwaysUsed) {
  Shower("Bad").ShowParticles();
  Shower("Bad").ShowParticles();
  EXPECT_EQ(Fx("Bad").PlayCount(), 2);
  EXPECT_EQ(Fx("Bad").LastBurstPosition(), (Vector3{3, 5, 0}));
}

// The two calls read their flag in opposite senses: true means success to ShowParticlesIdeal but
// failure to ShowParticles, so swapping one for the other turns every outcome round.
TEST_F(ParticleShowerTest, OutcomesPlayOnlyOnTheirKindOfShower) {
  struct Case {
    const char* name;
    std::function<void(ParticleShower&)> call;
    bool successPlays;
    bool failurePlays;
  };
  const std::vector<Case> cases = {
      {"ShowParticlesIdeal(true)", [](auto& s) { s.ShowParticlesIdeal(true); }, true, false},
      {"ShowParticlesIdeal(false)", [](auto& s) { s.ShowParticlesIdeal(false); }, false, true},
      {"ShowParticles(true)", [](auto& s) { s.ShowParticles(true); }, false, true},
      {"ShowParticles(false)", [](auto& s) { s.ShowParticles(false); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each case starts the play counts at 0 and the turn at the first place,
    // which the exact counts below rely on.
    TestEngine engine(Showers(), "Fx");
    auto* good = engine.Object("Good").GetComponent<ParticleShower>();
    c.call(*good);
    c.call(*engine.Object("Bad").GetComponent<ParticleShower>());
    EXPECT_EQ(engine.Object("Good").GetComponent<ParticleSystem>()->PlayCount(),
              c.successPlays ? 1 : 0);
    EXPECT_EQ(engine.Object("Bad").GetComponent<ParticleSystem>()->PlayCount(),
              c.failurePlays ? 1 : 0);
    // A call that did not play kept the place: the next play is at the first place still.
    if (!c.successPlays) {
      good->ShowParticles();
      EXPECT_EQ(engine.Object("Good").GetComponent<ParticleSystem>()->LastBurstPosition(),
                (Vector3{1, 0, 0}));
    }
  }
}

}  // namespace
