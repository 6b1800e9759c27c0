#pragma once

#include <cmath>

namespace app {

// The most frames any loop of a run counts: far past the longest run, far below where a long
// overflows, so frame arithmetic (a frame plus a delay) stays in range.
constexpr long kMostFrames = 1L << 40;

// The frames of `dt` seconds nearest to `seconds` of game time, for every loop that counts game
// time in frames: at most kMostFrames, and 0 for a time or a frame time that is no number of
// frames (zero, negative or not finite).
inline long FramesIn(double seconds, double dt) {
  if (!(seconds > 0) || !(dt > 0)) return 0;
  const double frames = std::round(seconds / dt);
  return frames < static_cast<double>(kMostFrames) ? static_cast<long>(frames) : kMostFrames;
}

}  // namespace app
