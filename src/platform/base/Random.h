#pragma once

#include <cstdint>

namespace platform {

// The engine's shared random generator: one deterministic stream per run, seeded at start-up.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // A float in the closed range [min, max].
  static float Range(float min, float max);
  // An int in the half-open range [min, max); min when the range is empty.
  static int Range(int min, int max);

 private:
  static std::uint32_t Next();
};

}  // namespace platform
