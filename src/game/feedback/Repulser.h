#pragma once

#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "references/Variable.h"

// Kicks the press level's ball along its own forward when the ball touches it.
class Repulser : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Repulser>& t);

 protected:
  void OnCollision(const platform::Collision& collision) override;

 private:
  platform::Handle<Quorvel::ReferenceSystem::FloatVariable> _explosionForce;
  float _explosionRadius = 1;
};
