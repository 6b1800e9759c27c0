#pragma once

#include <cmath>
#include <limits>

namespace platform {

// A number as an int, toward zero and held to the int range, with NaN as 0: a plain cast of a
// value the int cannot hold is undefined, and data may hold any number.
inline int SaturatingInt(double v) {
  constexpr int kLow = std::numeric_limits<int>::min();
  constexpr int kHigh = std::numeric_limits<int>::max();
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(kLow)) return kLow;
  if (v >= static_cast<double>(kHigh)) return kHigh;
  return static_cast<int>(v);
}

// One more, staying at the largest int rather than wrapping to a negative count.
inline int SaturatingIncrement(int n) {
  return n == std::numeric_limits<int>::max() ? n : n + 1;
}

}  // namespace platform
