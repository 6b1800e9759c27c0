#pragma once

#include <functional>
#include <memory>
#include <span>

#include "app/autoplay/Hand.h"

namespace platform {
class Engine;
}

namespace app {

// A built-in player: before each frame it may queue pointer events, reading only what the
// screen shows and what the channels raise.
class Autoplayer {
 public:
  virtual ~Autoplayer() = default;
  virtual void BeforeFrame(platform::Engine& engine, long frame) = 0;
  // Whether it has played every level through and the run may end.
  virtual bool IsDone() const { return false; }
};

// Makes one station's player for an engine; the player touches with the hand it is given, which
// outlives it.
using PlayerFactory =
    std::function<std::unique_ptr<Autoplayer>(platform::Engine&, autoplay::Hand&)>;

// One player made of all of them, asked in list order before every frame; done when any is.
// They share the one hand (the perfect one unless told otherwise).
std::unique_ptr<Autoplayer> MakeAutoplayer(platform::Engine& engine,
                                           std::span<const PlayerFactory> players,
                                           autoplay::Hand hand = {});

}  // namespace app
