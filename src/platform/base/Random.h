#pragma once

#include <cstdint>

namespace platform {

// The engine's shared random generator: one deterministic stream per run, the current run
// context's (RunContext), seeded by the runner as it makes the engine.
class Random {
 public:
  // Where a stream stands, to come back to it (a look at what comes next that must not move
  // the run's stream).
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
