#include "platform/render/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Transform.h"

namespace platform {

TF_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("count", &ParticleSystem::count_, 0, kMaxCount)
      .Explain("the particles of one burst", "count");
  t.Field("speed", &ParticleSystem::speed_)
      .Explain("how fast each particle leaves the burst", "metres a second");
  t.Field("lifetime", &ParticleSystem::lifetime_, 0.0f, kMaxLifetime)
      .Explain("how long a particle lives", "s");
  t.Field("size", &ParticleSystem::size_, 0.0f, kMaxSize).Explain("a particle's size", "metres");
  t.Field("color", &ParticleSystem::color_).Explain("the particles' colour");
  t.Operation("Play", &ParticleSystem::Play);
  t.Operation("Stop", &ParticleSystem::Stop);
}

void ParticleSystem::OnCreate() {
  // Room for two overlapping bursts up front, so that plays in the game take no heap.
  particles_.reserve(std::min(kMaxLiveParticles, 2 * static_cast<std::size_t>(count_)));
}

void ParticleSystem::Play() {
  ++plays_;
  lastBurst_ = GetTransform().Position();
  auto unit = [this] {
    spread_ = spread_ * 1664525u + 1013904223u;
    return static_cast<float>(spread_ >> 8) / static_cast<float>(1u << 24);
  };
  // Bursts on bursts end at a bound too: past it a burst throws fewer particles.
  const auto room = kMaxLiveParticles - std::min(kMaxLiveParticles, particles_.size());
  const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count_), room));
  for (int i = 0; i < count; ++i) {
    // Spread over the upper half sphere: bursts fountain up and out.
    const float azimuth = 2 * kPi * unit();
    const float up = 0.2f + 0.8f * unit();
    const float side = std::sqrt(1 - up * up);
    const Vector3 dir{side * std::cos(azimuth), up, side * std::sin(azimuth)};
    particles_.push_back({lastBurst_, dir * speed_, 0});
  }
}

void ParticleSystem::OnFrame() {
  if (particles_.empty()) return;
  const float dt = GetEngine().DeltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  const float life = lifetime_;
  std::erase_if(particles_, [life](const Particle& p) { return p.age >= life; });
}

}  // namespace platform
