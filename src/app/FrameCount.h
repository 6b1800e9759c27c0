#pragma once

#include <cmath>

namespace app {

// The most frames any loop of a run counts: far past the longest run, far below where a long
// overflows, so frame arithmetic (a frame plus a delay) stays in range. A long is 32 bits in
// WebAssembly, where the cap is lower but still months of frames.
constexpr long kMostFrames = sizeof(long) >= 8 ? static_cast<long>(1LL << 40) : (1L << 29);

// The frames of `dt` seconds nearest to `seconds` of game time, for every loop that counts game
// time in frames: at most kMostFrames, and 0 for a time or a frame time that is no number of
// frames (zero, negative or not finite).
inline long FramesIn(double seconds, double dt) {
  if (!(seconds > 0) || !(dt > 0)) return 0;
  const double frames = std::round(seconds / dt);
  return frames < static_cast<double>(kMostFrames) ? static_cast<long>(frames) : kMostFrames;
}

}  // namespace app
