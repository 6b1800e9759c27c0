// Plays the phone station: taps when an uncovered box is right under the arm and the arm holds
// a cover, as a player watching the conveyor would.

#include <cmath>
#include <memory>
#include <vector>

#include "app/Autoplayer.h"
#include "app/autoplay/PlayerSupport.h"
#include "app/autoplay/Players.h"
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

// What the player watches in a phone level: each arm's held cover, and each box with its own
// cover.
struct PhoneSight {
  struct Arm {
    platform::Handle<const PhoneController> arm;
    platform::Handle<const platform::SceneObject> held;
  };
  struct Box {
    platform::Handle<const PhoneBox> box;
    platform::Handle<const platform::SceneObject> cover;
  };
  std::vector<Arm> arms;
  std::vector<Box> boxes;  // in hierarchy order

  void Bind(const platform::Scene& scene) {
    Found<PhoneController> all;
    all.Collect(scene);
    all.ForEachAny([this](PhoneController& arm) {
      arms.push_back(
          {platform::Handle<const PhoneController>(&arm),
           platform::Handle<const platform::SceneObject>(arm.Object().FindChild("HeldCover"))});
    });
    Found<PhoneBox> found;
    found.Collect(scene);
    found.ForEachAny([this](PhoneBox& box) {
      boxes.push_back(
          {platform::Handle<const PhoneBox>(&box),
           platform::Handle<const platform::SceneObject>(box.Object().FindChild("Cover"))});
    });
  }

  // The cover the arm holds is its child that looks like a cover: shown while it is loaded.
  bool ArmHoldsCover(const PhoneController& controller) const {
    for (const Arm& a : arms) {
      if (a.arm.Get() != &controller) continue;
      const platform::SceneObject* held = a.held.Get();
      return held && held->IsActiveInHierarchy();
    }
    return false;
  }

  // A box on the line (active) without its cover, right under the arm now or within `lead`
  // seconds at the rate it moves.
  bool UncoveredBoxComing(float lead, const platform::Engine& engine,
                          Motion<PhoneBox>& moving) const {
    for (const Box& b : boxes) {
      const PhoneBox* box = b.box.Get();
      if (!box || !box->Object().IsActiveInHierarchy() || box->Object().IsDestroyed()) continue;
      const platform::SceneObject* cover = b.cover.Get();
      if (cover && cover->IsActiveSelf()) continue;
      const float x = box->GetTransform().Position().x;
      const float ahead = moving.Ahead(box, x, lead, engine);
      if (std::min(x, ahead) <= kReachRight && std::max(x, ahead) >= kReachLeft) return true;
    }
    return false;
  }
};

class PhonePlayer : public TapPlayer<PhoneController, PhoneSight> {
 public:
  explicit PhonePlayer(Hand& hand) : TapPlayer(kPointer, hand) {}

 protected:
  bool ShouldTap(const PhoneSight& sight, const PhoneController& arm, float lead,
                 const platform::Engine& engine) override {
    return sight.ArmHoldsCover(arm) && sight.UncoveredBoxComing(lead, engine, moving_);
  }

 private:
  Motion<PhoneBox> moving_;
};

}  // namespace

std::unique_ptr<Autoplayer> MakePhonePlayer(platform::Engine&, Hand& hand) {
  return std::make_unique<PhonePlayer>(hand);
}
}  // namespace app::autoplay
