/*
 * Plays its whole set of particle systems at one place per request, then moves on to the next
 * place. The systems are collected once, in OnCreate. The two bool operations are filters in front
 * of the plain ShowParticles: a request that does not match _defeatParticles is dropped and does
 * not use up a turn.
 */
#include "game/feedback/ParticleShower.h"

#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"

TF_REGISTER_COMPONENT(ParticleShower);

void ParticleShower::Describe(platform::TypeBuilder<ParticleShower>& t) {
  t.Field("_visiblePositions", &ParticleShower::_visiblePositions)
      .Explain("the places a shower plays at, one after another in turn");
  t.Field("_defeatParticles", &ParticleShower::_defeatParticles)
      .Explain("a failure shower: ShowParticles(bool) plays on a bad result");
  t.Operation("ShowParticles",
              static_cast<void (ParticleShower::*)()>(&ParticleShower::ShowParticles));
  t.Operation("ShowParticles",
              static_cast<void (ParticleShower::*)(bool)>(&ParticleShower::ShowParticles));
  t.Operation("ShowParticlesIdeal", &ParticleShower::ShowParticlesIdeal);
}

void ParticleShower::OnCreate() {
  for (platform::ParticleSystem* p :
       Object().GetComponentsInChildren<platform::ParticleSystem>(false))
    _particles.emplace_back(p);
}

void ParticleShower::ShowParticles() {
  PlayParticles(_visiblePositions.at(static_cast<std::size_t>(_index))->Position());
  // With three places the index runs 0, 1, 2, 0. An empty list throws in the at call above, before
  // this division by its size.
  _index = (_index + 1) % static_cast<int>(_visiblePositions.size());
}

void ParticleShower::ShowParticlesIdeal(bool ideal) {
  // True is the good outcome here, so a success shower plays on true and a failure shower on
  // false.
  if (ideal != _defeatParticles) ShowParticles();
}

void ParticleShower::ShowParticles(bool badDraw) {
  // True is the bad outcome here, hence the opposite comparison.
  if (badDraw == _defeatParticles) ShowParticles();
}

void ParticleShower::PlayParticles(platform::Vector3 pos) {
  for (const auto& particles : _particles) {
    particles->GetTransform().SetPosition(pos);
    particles->Play();
  }
}
