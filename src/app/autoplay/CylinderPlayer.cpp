// Plays the cylinder station: taps when an empty hole of the colour the spawner shows lines up
// under the spawner, as a player watching the turning base would.

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "app/Autoplayer.h"
#include "app/autoplay/PlayerSupport.h"
#include "app/autoplay/Players.h"
#include "game/stations/CylinderBase.h"
#include "game/stations/CylinderSpawner.h"
#include "game/ui/PointerDownButton.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"

namespace app::autoplay {
namespace {

constexpr int kPointer = 3;
// A hole this close to the spawner, in degrees about the base's centre, is tapped; well inside
// the tolerance of the shipped levels and wider than one frame's turn.
constexpr float kAim = 2.5f;

// What the player watches in a cylinder level: the turning bases, and the paint of each spawner
// (the colour it shows).
struct CylinderSight {
  struct Spawner {
    platform::Handle<const CylinderSpawner> spawner;
    Found<platform::MeshRenderer> paint;
  };
  Found<CylinderBase> bases;
  std::vector<Spawner> spawners;

  void Bind(const platform::Scene& scene) {
    bases.Collect(scene);
    Found<CylinderSpawner> all;
    all.Collect(scene);
    all.ForEachAny([this](CylinderSpawner& spawner) {
      spawners.push_back({platform::Handle<const CylinderSpawner>(&spawner), {}});
      spawners.back().paint.Collect(spawner.Object());
    });
  }

  const platform::MeshRenderer* PaintOf(const CylinderSpawner& spawner) const {
    for (const Spawner& s : spawners)
      if (s.spawner.Get() == &spawner) return s.paint.FirstActive();
    return nullptr;
  }
};

class CylinderPlayer : public TapPlayer<CylinderSpawner, CylinderSight> {
 public:
  explicit CylinderPlayer(Hand& hand) : TapPlayer(kPointer, hand) {}

 protected:
  bool ShouldTap(const CylinderSight& sight, const CylinderSpawner& spawner, float lead,
                 const platform::Engine& engine) override {
    const CylinderBase* base = BaseUnder(sight, spawner.Object());
    const platform::MeshRenderer* paint = sight.PaintOf(spawner);
    return base && paint && MatchingHoleComing(*base, *paint, spawner.Object(), lead, engine);
  }

 private:
  static float FlatDistance(platform::Vector3 a, platform::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
  }

  // The base nearest the spawner, seen from above.
  static const CylinderBase* BaseUnder(const CylinderSight& sight,
                                       const platform::SceneObject& spawner) {
    const platform::Vector3 at = spawner.GetTransform().Position();
    const CylinderBase* nearest = nullptr;
    float best = 0;
    sight.bases.ForEachActive([&](const CylinderBase& base) {
      const float d = FlatDistance(base.GetTransform().Position(), at);
      if (!nearest || d < best) {
        nearest = &base;
        best = d;
      }
    });
    return nearest;
  }

  // The angle about the base's centre from the spawner to a point, seen from above, signed,
  // from -180 to 180 degrees.
  static float DegreesApart(platform::Vector3 centre, platform::Vector3 spawner,
                            platform::Vector3 point) {
    const float a = std::atan2(spawner.x - centre.x, spawner.z - centre.z);
    const float b = std::atan2(point.x - centre.x, point.z - centre.z);
    float d = (a - b) * platform::kRadToDeg;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
  }

  // Whether an empty hole of the colour shown lines up under the spawner now or within `lead`
  // seconds at the rate the base turns.
  bool MatchingHoleComing(const CylinderBase& base, const platform::MeshRenderer& paint,
                          const platform::SceneObject& spawner, float lead,
                          const platform::Engine& engine) {
    const platform::Color shown = paint.DrawnColor();
    const platform::Vector3 centre = base.GetTransform().Position();
    const platform::Vector3 at = spawner.GetTransform().Position();
    const auto& cylinders = base.CylindersByDegrees();
    const auto& colors = base.ColorsByDegrees();
    for (std::size_t i = 0; i < cylinders.size() && i < colors.size(); ++i) {
      const Cylinder* cylinder = cylinders[i].Get();
      if (!cylinder || cylinder->Object().IsActiveSelf()) continue;
      if (!CylinderSpawner::SameColor(colors[i], shown)) continue;
      const float now = DegreesApart(centre, at, cylinder->GetTransform().Position());
      const float ahead = turning_.Ahead(cylinder, now, lead, engine);
      if (std::fabs(now) <= kAim || std::fabs(ahead) <= kAim) return true;
      // Passing the spawner within the lead (and not round the back of the base).
      if ((now < 0) != (ahead < 0) && std::fabs(now - ahead) < 90) return true;
    }
    return false;
  }

  Motion<Cylinder> turning_;
};

}  // namespace

std::unique_ptr<Autoplayer> MakeCylinderPlayer(platform::Engine&, Hand& hand) {
  return std::make_unique<CylinderPlayer>(hand);
}
}  // namespace app::autoplay
