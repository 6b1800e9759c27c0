#include "app/autoplay/Hand.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/FrameCount.h"

namespace app::autoplay {

Hand::Hand(HandSkill skill, std::uint64_t seed) : perfect_(false), skill_(skill), state_(seed) {}

double Hand::Unit() {
  // splitmix64: every seed, 0 included, gives a full-length stream.
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  // 53 bits, shifted half a step off 0 so that the logarithm below stays finite.
  return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
}

double Hand::Normal() {
  const double r = std::sqrt(-2.0 * std::log(Unit()));
  return r * std::cos(2.0 * std::numbers::pi * Unit());
}

long Hand::DelayFrames(float dt) {
  if (perfect_) return 0;
  const double late = skill_.reaction + (skill_.spread > 0 ? skill_.spread * Normal() : 0.0);
  if (!(late > 0)) return 0;
  // A touch lands on the frame nearest the moment meant.
  return FramesIn(std::min(late, 3600.0), dt);
}

double Hand::HoldError(float interval) {
  if (perfect_) return 0;
  // Scalar variability: the spread grows with the interval timed.
  const double sd = skill_.weber * std::max(interval, 0.0f);
  return skill_.bias + (sd > 0 ? sd * Normal() : 0.0);
}

double Hand::AimError() {
  if (perfect_) return 0;
  return skill_.bias + (skill_.spread > 0 ? skill_.spread * Normal() : 0.0);
}

}  // namespace app::autoplay
