#pragma once

#include <memory>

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

std::unique_ptr<Autoplayer> MakeAutoplayer(platform::Engine& engine);

}  // namespace app
