// Plays the phone station: taps when an uncovered box is right under the arm and the arm holds
// a cover, as a player watching the conveyor would.

#include <cmath>
#include <memory>

#include "app/Autoplayer.h"
#include "app/autoplay/PlayerSupport.h"
#include "game/stations/PhoneBox.h"
#include "game/stations/PhoneController.h"
#include "game/ui/PointerDownButton.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace app::autoplay {
namespace {

constexpr int kPointer = 2;
// A box this far right of the arm, or closer, is covered where it stands.
constexpr float kReachLeft = -0.1f;
constexpr float kReachRight = 0.45f;

class PhonePlayer : public TapPlayer<PhoneController> {
 public:
  PhonePlayer() : TapPlayer(kPointer) {}

 protected:
  bool ShouldTap(const platform::Scene& scene, const platform::SceneObject& arm) override {
    return ArmHoldsCover(arm) && UncoveredBoxUnderArm(scene);
  }

 private:
  // The cover the arm holds is its child that looks like a cover: shown while it is loaded.
  static bool ArmHoldsCover(const platform::SceneObject& arm) {
    const platform::SceneObject* held = arm.FindChild("HeldCover");
    return held && held->IsActiveInHierarchy();
  }

  static bool UncoveredBoxUnderArm(const platform::Scene& scene) {
    for (const auto& root : scene.Roots()) {
      for (PhoneBox* box : root->GetComponentsInChildren<PhoneBox>(false)) {
        const platform::SceneObject* cover = box->Object().FindChild("Cover");
        if (cover && cover->IsActiveSelf()) continue;
        const float x = box->GetTransform().Position().x;
        if (x >= kReachLeft && x <= kReachRight) return true;
      }
    }
    return false;
  }
};

const bool kRegistered = [] {
  AutoplayRegistry::Add([](platform::Engine&) { return std::make_unique<PhonePlayer>(); });
  return true;
}();

}  // namespace
}  // namespace app::autoplay
