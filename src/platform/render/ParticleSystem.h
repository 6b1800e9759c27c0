#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform {

// A burst effect. Play() throws `count` particles out from the object's world position at
// `speed` in spread directions; each lives `lifetime` seconds of game time. Move the effect by
// moving its object. Renderers draw Particles() as camera-facing quads of `size` and `color`.
class ParticleSystem final : public Component {
 public:
  // Bounds on what data may ask for: far beyond any effect, far below exhausting memory.
  static constexpr int kMaxCount = 1000;
  static constexpr float kMaxLifetime = 60;
  static constexpr float kMaxSize = 100;
  static constexpr std::size_t kMaxLiveParticles = 20000;

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
  };

  static void Describe(TypeBuilder<ParticleSystem>& t);

  // Starts a new burst at the object's present world position; earlier particles live on.
  void Play();
  // Clears every live particle.
  void Stop() { particles_.clear(); }
  bool IsPlaying() const { return !particles_.empty(); }
  // Bursts started since creation.
  int PlayCount() const { return plays_; }
  // Where the last burst started.
  Vector3 LastBurstPosition() const { return lastBurst_; }
  const std::vector<Particle>& Particles() const { return particles_; }

  int Count() const { return count_; }
  float Speed() const { return speed_; }
  float Lifetime() const { return lifetime_; }
  float Size() const { return size_; }
  Color GetColor() const { return color_; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  int count_ = 20;
  float speed_ = 3;
  float lifetime_ = 0.6f;
  float size_ = 0.15f;
  Color color_{1, 0.85f, 0.2f, 1};
  std::vector<Particle> particles_;
  int plays_ = 0;
  Vector3 lastBurst_;
  // Its own stream, so effects never shift the shared generator the game's logic draws from.
  std::uint32_t spread_ = 0x9e3779b9u;
};

}  // namespace platform
