/*
 * Checks that random draws repeat for a given seed, stay within their ranges and belong to the
 * current run context. Draw reseeds whichever context is current before it takes its eight
 * numbers, so a test that must leave a stream alone first makes another context current.
 */
#include "platform/base/Random.h"

#include "platform/base/RunContext.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using platform::Random;

namespace {

std::vector<float> Draw(std::uint64_t seed) {
  Random::Seed(seed);
  std::vector<float> out;
  for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0.0f, 1.0f));
  return out;
}

TEST(Random, SameSeedGivesTheSameStreamAndAnotherSeedAnother) {
  EXPECT_EQ(Draw(7), Draw(7));
  EXPECT_NE(Draw(7), Draw(8));
}

TEST(Random, EachRunContextHasAStreamOfItsOwn) {
  const std::vector<float> alone = Draw(7);
  // Another run seeding and drawing in between, here or on a thread of its own, leaves this
  // run's stream where it was.
  Random::Seed(7);
  std::vector<float> interleaved;
  for (int i = 0; i < 8; ++i) {
    interleaved.push_back(Random::Range(0.0f, 1.0f));
    {
      platform::RunContext other;
      const platform::RunContext::Scope current(other);
      Draw(99);
    }
    // The new thread makes a context of its own current before it draws; the join comes before the
    // next draw here, so the two runs take strict turns.
    std::thread([] {
      platform::RunContext other;
      const platform::RunContext::Scope current(other);
      Draw(98);
    }).join();
  }
  EXPECT_EQ(interleaved, alone);
  // A fresh context starts from its seed, whatever this one did.
  const auto first = [](std::uint64_t seed) {
    platform::RunContext fresh(seed);
    const platform::RunContext::Scope current(fresh);
    return Random::Range(0.0f, 1.0f);
  };
  const float fresh = first(5);
  Draw(3);
  EXPECT_EQ(first(5), fresh);
  EXPECT_EQ(first(5), Draw(5).front()) << "a context made with a seed is that seed's stream";
}

TEST(Random, FloatRangeIsClosedAndIntRangeHalfOpen) {
  Random::Seed(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const float f = Random::Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    // The upper int bound is left out, so -1 to 2 gives -1, 0 and 1.
    seen.insert(Random::Range(-1, 2));
  }
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An int range whose end lies below its start gives the start.
  EXPECT_EQ(Random::Range(5, 4), 5);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
