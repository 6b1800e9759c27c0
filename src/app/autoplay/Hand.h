#pragma once

#include <cstdint>

namespace app::autoplay {

// How a person's touches err. A touch that answers a cue (the drill enters the ring, the ball
// stops) comes a reaction lag after it; a touch timed to a moment the player sees coming (the end
// of a hold, a hole meeting the spawner) has no lag but errs early or late, and a held interval
// errs in proportion to its length.
struct HandSkill {
  // Mean lag of an answered cue, and the spread of every touch about its moment (seconds).
  float reaction = 0;
  float spread = 0;
  // Spread of a timed hold as a fraction of the interval held.
  float weber = 0;
  // A constant error of every timed touch, in seconds; negative is early.
  float bias = 0;
};

// The built-in players decide the moment a good player would touch; a hand moves each touch off
// that moment. The perfect hand (the autoplayer's) moves nothing; a human one draws its errors
// anew for every touch from its own seeded stream, so a run is the same every time for its seed.
class Hand {
 public:
  // The perfect hand.
  Hand() = default;
  Hand(HandSkill skill, std::uint64_t seed);
  // Answered cues only: `reaction` late give or take a normal error of `spread`.
  Hand(float reaction, float spread, std::uint64_t seed)
      : Hand(HandSkill{reaction, spread, 0, 0}, seed) {}

  bool IsPerfect() const { return perfect_; }
  // Whole frames of `dt` seconds to wait before answering the cue just seen, never before it.
  long DelayFrames(float dt);
  // Seconds off the end of a hold of `interval` seconds (negative: early).
  double HoldError(float interval);
  // Seconds off a moment seen coming (negative: early).
  double AimError();

 private:
  // A uniform draw in (0, 1).
  double Unit();
  // A standard normal draw (Box-Muller, one of each pair).
  double Normal();

  bool perfect_ = true;
  HandSkill skill_;
  std::uint64_t state_ = 0;
};

}  // namespace app::autoplay
