#pragma once

#include <cstdint>

namespace app::autoplay {

// How late a player's touches come. The built-in players decide the moment a good player would
// touch; a hand makes each touch some frames after that decision. The perfect hand (the
// autoplayer's) adds nothing; a human one adds a reaction delay and a timing error drawn anew
// for every touch from its own seeded stream, so a run is the same every time for its seed.
class Hand {
 public:
  // The perfect hand.
  Hand() = default;
  // A touch comes `reaction` seconds after the moment of the decision, give or take a normally
  // distributed error of standard deviation `spread` seconds, never before that moment.
  Hand(float reaction, float spread, std::uint64_t seed);

  bool IsPerfect() const { return perfect_; }
  // Whole frames of `dt` seconds to wait before making the touch just decided (0: at once).
  long DelayFrames(float dt);

 private:
  // A uniform draw in (0, 1).
  double Unit();
  // A standard normal draw (Box-Muller, one of each pair).
  double Normal();

  bool perfect_ = true;
  float reaction_ = 0;
  float spread_ = 0;
  std::uint64_t state_ = 0;
};

}  // namespace app::autoplay
