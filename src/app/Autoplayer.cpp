#include "app/Autoplayer.h"

#include <vector>

namespace app {

namespace {
class CompositePlayer : public Autoplayer {
 public:
  CompositePlayer(platform::Engine& engine, std::span<const PlayerFactory> players) {
    for (const auto& make : players) players_.push_back(make(engine));
  }
  void BeforeFrame(platform::Engine& engine, long frame) override {
    for (auto& p : players_) p->BeforeFrame(engine, frame);
  }
  bool IsDone() const override {
    for (const auto& p : players_)
      if (p->IsDone()) return true;
    return false;
  }

 private:
  std::vector<std::unique_ptr<Autoplayer>> players_;
};
}  // namespace

std::unique_ptr<Autoplayer> MakeAutoplayer(platform::Engine& engine,
                                           std::span<const PlayerFactory> players) {
  return std::make_unique<CompositePlayer>(engine, players);
}

}  // namespace app
