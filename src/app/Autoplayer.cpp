#include "app/Autoplayer.h"

namespace app {

namespace {
// Plays nothing: the levels' own players come with their stations.
class IdlePlayer : public Autoplayer {
 public:
  void BeforeFrame(platform::Engine&, long) override {}
};
}  // namespace

std::unique_ptr<Autoplayer> MakeAutoplayer(platform::Engine&) {
  return std::make_unique<IdlePlayer>();
}

}  // namespace app
