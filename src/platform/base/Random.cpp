/*
 * Draws repeatable random numbers from one small generator state per thread. Both Range forms
 * advance that state by one step through Next, so the sequence depends on the number and order of
 * calls. Seed, Tell and Restore act on the calling thread's stream alone.
 */
#include "platform/base/Random.h"

namespace platform {

namespace {
// PCG32: small, fast, and the same on every machine.
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t inc = 0xda3e39cb94b95bdbULL;
  std::uint32_t Next() {
    // The output is made from the state before the step.
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }
};
Pcg32& Generator() {
  thread_local Pcg32 g;
  return g;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  Pcg32& g = Generator();
  g.state = 0;
  // The increment has to be odd for the state to run through its full period.
  g.inc = (seed << 1u) | 1u;
  g.Next();
  g.state += 0x853c49e6748fea9bULL + seed;
  g.Next();
}

Random::Position Random::Tell() {
  const Pcg32& g = Generator();
  return {g.state, g.inc};
}

void Random::Restore(Position position) {
  Pcg32& g = Generator();
  g.state = position.state;
  g.inc = position.inc;
}

std::uint32_t Random::Next() {
  return Generator().Next();
}

float Random::Range(float min, float max) {
  // 24 bits over [0, 1] inclusive of both ends.
  const float unit = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * unit;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The subtraction is done in 64 bits because max - min can exceed an int, as from -2 billion to
  // 2 billion.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Next() % span);
}

}  // namespace platform
