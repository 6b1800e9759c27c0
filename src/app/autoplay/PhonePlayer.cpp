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
  // seconds at the rate it moves, and not the one a cover is already falling to; nullptr if none.
  const PhoneBox* UncoveredBoxComing(float lead, const platform::Engine& engine,
                                     Motion<PhoneBox>& moving, const PhoneBox* falling) const {
    for (const Box& b : boxes) {
      const PhoneBox* box = b.box.Get();
      if (!box || !box->Object().IsActiveInHierarchy() || box->Object().IsDestroyed()) continue;
      const platform::SceneObject* cover = b.cover.Get();
      if (cover && cover->IsActiveSelf()) continue;
      const float x = box->GetTransform().Position().x;
      const float ahead = moving.Ahead(box, x, lead, engine);
      if (box == falling) continue;
      if (std::min(x, ahead) <= kReachRight && std::max(x, ahead) >= kReachLeft) return box;
    }
    return nullptr;
  }

  // Whether the box a cover was dropped for still waits for it: uncovered and not yet past
  // the arm.
  bool StillFalling(const platform::Handle<const PhoneBox>& target) const {
    const PhoneBox* box = target.Get();
    if (!box || box->Object().IsDestroyed() || !box->Object().IsActiveInHierarchy()) return false;
    for (const Box& b : boxes)
      if (b.box.Get() == box) {
        const platform::SceneObject* cover = b.cover.Get();
        return !(cover && cover->IsActiveSelf()) && box->GetTransform().Position().x <= kReachRight;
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
    // A cover dropped ahead of its box lands only when the box arrives: until then the box
    // looks bare, but a player who saw the cover go does not drop a second one on it.
    if (!sight.StillFalling(droppedFor_)) droppedFor_.Reset();
    if (!sight.ArmHoldsCover(arm)) return false;
    const PhoneBox* box = sight.UncoveredBoxComing(lead, engine, moving_, droppedFor_.Get());
    if (!box) return false;
    droppedFor_ = platform::Handle<const PhoneBox>(box);
    return true;
  }

 private:
  Motion<PhoneBox> moving_;
  platform::Handle<const PhoneBox> droppedFor_;
};

}  // namespace

std::unique_ptr<Autoplayer> MakePhonePlayer(platform::Engine&, Hand& hand) {
  return std::make_unique<PhonePlayer>(hand);
}
}  // namespace app::autoplay
