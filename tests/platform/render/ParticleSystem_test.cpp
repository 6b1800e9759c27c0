/*
 * Plays particle bursts in a test engine and checks where the particles start, how they move and
 * expire, and that stacked bursts stop at a bound. Each test builds its scene from JSON, fetches
 * the component from the object named Fx and calls Play.
 */
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/base/Random.h"
#include "support/TestSupport.h"

using platform::ParticleSystem;
using platform::Vector3;
using testsupport::DataDir;
using testsupport::TestEngine;

namespace {

DataDir Burst() {
  DataDir data;
  data.Game(R"({"boot": "Fx"})")
      .Scene("Fx", R"([{"name": "Fx", "position": [0, 1, 0], "components": [
          {"type": "ParticleSystem", "count": 5, "speed": 2, "lifetime": 0.5}]}])");
  return data;
}

TEST(ParticleSystemTest, ABurstStartsWhereTheEffectIsAndFadesAfterItsLifetime) {
  TestEngine engine(Burst(), "Fx");
  auto& fx = *engine.Object("Fx").GetComponent<ParticleSystem>();
  // Moved away from the scene's (0, 1, 0) before Play, so a burst that used the loaded position
  // would show.
  engine.Object("Fx").GetTransform().SetPosition({4, 0, 0});
  fx.Play();
  ASSERT_EQ(fx.Particles().size(), 5u);
  for (const auto& p : fx.Particles()) {
    EXPECT_EQ(p.position, (Vector3{4, 0, 0}));
    EXPECT_NEAR(p.velocity.Length(), 2, 1e-5);
    EXPECT_GT(p.velocity.y, 0) << "bursts fountain upwards";
  }
  // At speed 2, a frame of 0.25 s carries a particle 0.5; the second such frame reaches the 0.5 s
  // lifetime and ends the burst.
  engine.RunFrames(1, 0.25f);
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_NEAR((fx.Particles()[0].position - Vector3{4, 0, 0}).Length(), 0.5f, 1e-5);
  engine.RunFrames(1, 0.25f);
  EXPECT_FALSE(fx.IsPlaying());
}

TEST(ParticleSystemTest, BurstsLeaveTheSharedRandomStreamAlone) {
  platform::Random::Seed(3);
  const int expected = platform::Random::Range(0, 1 << 20);
  TestEngine engine(Burst(), "Fx");
  // Seeded again after the engine is built, so numbers drawn during its start cannot shift the
  // result.
  platform::Random::Seed(3);
  engine.Object("Fx").GetComponent<ParticleSystem>()->Play();
  EXPECT_EQ(platform::Random::Range(0, 1 << 20), expected);
}

TEST(ParticleSystemTest, BurstsOnBurstsStopAtTheLiveParticleBound) {
  DataDir data;
  data.Scene("Boot", R"([{"name": "Fx", "components": [
      {"type": "ParticleSystem", "count": 1000, "lifetime": 60}]}])");
  TestEngine engine(data);
  auto& fx = *engine.Object("Fx").GetComponent<ParticleSystem>();
  // Asks for 25 * 1000 particles with no frame run in between, so none can expire to make room.
  for (int i = 0; i < 25; ++i) fx.Play();
  EXPECT_EQ(fx.Particles().size(), ParticleSystem::kMaxLiveParticles);
  EXPECT_EQ(fx.PlayCount(), 25);
}

}  // namespace
