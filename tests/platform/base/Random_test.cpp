/*
 * Checks that random numbers repeat for a seed, that each thread draws from its own stream, and
 * where the float and int ranges end.
 */
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using platform::Random;

namespace {

// Reseeds the calling thread's stream and leaves it eight draws further on, so callers that need a
// known position seed again.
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

TEST(Random, EachThreadHasAStreamOfItsOwn) {
  const std::vector<float> alone = Draw(7);
  // Another thread seeding and drawing in between leaves this thread's stream where it was.
  Random::Seed(7);
  std::vector<float> interleaved;
  for (int i = 0; i < 8; ++i) {
    interleaved.push_back(Random::Range(0.0f, 1.0f));
    // Joining at once puts the other thread's seeding and draws between two draws of this one.
    std::thread([] { Draw(99); }).join();
  }
  EXPECT_EQ(interleaved, alone);
  // A fresh thread starts from the unseeded stream, whatever this one did.
  std::vector<float> fresh, freshAgain;
  std::thread([&] { fresh.push_back(Random::Range(0.0f, 1.0f)); }).join();
  Draw(3);
  std::thread([&] { freshAgain.push_back(Random::Range(0.0f, 1.0f)); }).join();
  EXPECT_EQ(fresh, freshAgain);
}

TEST(Random, FloatRangeIsClosedAndIntRangeHalfOpen) {
  Random::Seed(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const float f = Random::Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
    seen.insert(Random::Range(-1, 2));
  }
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
  // An empty or reversed int range gives its lower argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 4), 5);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
