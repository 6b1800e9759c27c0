#pragma once

#include <functional>
#include <memory>
#include <vector>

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

// Each station brings its own player; the autoplayer asks all of them before every frame.
// Register one from a .cpp in src/app/autoplay/ with AutoplayRegistry::Add.
class AutoplayRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Autoplayer>(platform::Engine&)>;
  static void Add(Factory factory);
  static const std::vector<Factory>& All();
};

std::unique_ptr<Autoplayer> MakeAutoplayer(platform::Engine& engine);

}  // namespace app
