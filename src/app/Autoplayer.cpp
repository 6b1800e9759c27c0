/*
 * Merges the station players into a single Autoplayer: the factories run once, at construction,
 * and each frame and each done query is then passed on to the players they made.
 */
#include "app/Autoplayer.h"

#include <vector>

namespace app {

namespace {
class CompositePlayer : public Autoplayer {
 public:
  CompositePlayer(platform::Engine& engine, std::span<const PlayerFactory> players,
                  autoplay::Hand hand)
      : hand_(hand) {
    for (const auto& make : players) players_.push_back(make(engine, hand_));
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
  // Declared before players_ so that it is destroyed after them: the factories receive a reference
  // to this member, not to the constructor's argument.
  autoplay::Hand hand_;
  std::vector<std::unique_ptr<Autoplayer>> players_;
};
}  // namespace

std::unique_ptr<Autoplayer> MakeAutoplayer(platform::Engine& engine,
                                           std::span<const PlayerFactory> players,
                                           autoplay::Hand hand) {
  return std::make_unique<CompositePlayer>(engine, players, hand);
}

}  // namespace app
