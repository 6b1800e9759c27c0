/*
 * Draws the run's random numbers by stepping the stream kept in the current run context, so the
 * same seed and the same order of calls give the same values. Each public call needs a current
 * run, since reaching for the stream without one stops the program.
 */
#include "platform/base/Random.h"

#include "platform/base/RunContext.h"

namespace platform {

namespace {
// PCG32: small, fast, and the same on every machine.
std::uint32_t Advance(RunContext::Stream& g) {
  const std::uint64_t old = g.state;
  g.state = old * 6364136223846793005ULL + g.inc;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}
RunContext::Stream& Generator() {
  return RunContext::Current().random;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  RunContext::Stream& g = Generator();
  g.state = 0;
  // The increment has to be odd for the state to pass through all its values: seed 5 gives 11.
  g.inc = (seed << 1u) | 1u;
  Advance(g);
  g.state += 0x853c49e6748fea9bULL + seed;
  Advance(g);
}

Random::Position Random::Tell() {
  const RunContext::Stream& g = Generator();
  return {g.state, g.inc};
}

void Random::Restore(Position position) {
  RunContext::Stream& g = Generator();
  g.state = position.state;
  g.inc = position.inc;
}

std::uint32_t Random::Next() {
  return Advance(Generator());
}

float Random::Range(float min, float max) {
  // 24 bits over [0, 1] inclusive of both ends.
  const float unit = static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * unit;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can exceed an int. For -2 and 3 the span is 5, and a draw of 7
  // gives -2 + 2 = 0.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Next() % span);
}

}  // namespace platform
