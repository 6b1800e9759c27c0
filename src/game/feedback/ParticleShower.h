#pragma once

#include <vector>

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"

// Plays its particle effects at a few fixed places in turn when an outcome of its kind is
// reported: a success shower on good and ideal results, a failure shower on bad ones.
class ParticleShower : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<ParticleShower>& t);

  void ShowParticles();
  void ShowParticlesIdeal(bool ideal);
  void ShowParticles(bool badDraw);

 protected:
  void OnCreate() override;

 private:
  void PlayParticles(platform::Vector3 pos);

  std::vector<platform::Handle<platform::Transform>> _visiblePositions;
  bool _defeatParticles = false;
  std::vector<platform::Handle<platform::ParticleSystem>> _particles;
  int _index = 0;
};
