#include "app/Autoplayer.h"

namespace app {

namespace {
std::vector<AutoplayRegistry::Factory>& Factories() {
  static std::vector<AutoplayRegistry::Factory> factories;
  return factories;
}

class CompositePlayer : public Autoplayer {
 public:
  explicit CompositePlayer(platform::Engine& engine) {
    for (const auto& make : Factories()) players_.push_back(make(engine));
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

void AutoplayRegistry::Add(Factory factory) {
  Factories().push_back(std::move(factory));
}
const std::vector<AutoplayRegistry::Factory>& AutoplayRegistry::All() {
  return Factories();
}

std::unique_ptr<Autoplayer> MakeAutoplayer(platform::Engine& engine) {
  return std::make_unique<CompositePlayer>(engine);
}

}  // namespace app
