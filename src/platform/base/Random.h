#pragma once

#include <cstdint>

namespace platform {

// The engine's shared random generator: one deterministic stream per run, seeded at start-up.
class Random {
 public:
  // Where a stream stands: taken before work that seeds the generator for its own ends (a data
  // check builds engines, each of which seeds it) and given back after, so that the run's stream
  // goes on as if that work had not been done.
  struct Position {
    std::uint64_t state, inc;
  };

  static void Seed(std::uint64_t seed);
  static Position Tell();
  static void Restore(Position position);
  // A float in the closed range [min, max].
  static float Range(float min, float max);
  // An int in the half-open range [min, max); min when the range is empty.
  static int Range(int min, int max);

 private:
  static std::uint32_t Next();
};

}  // namespace platform
