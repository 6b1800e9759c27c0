/*
 * Moves its object one step a frame in a turning direction and leaves its height alone. Each step
 * starts from the present position, so there is no stored centre to return to.
 */
#include "game/feedback/RadialMover.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/Transform.h"

TF_REGISTER_COMPONENT(RadialMover);

void RadialMover::Describe(platform::TypeBuilder<RadialMover>& t) {
  t.Field("_rotRadius", &RadialMover::_rotRadius)
      .Explain("how far it drifts across the ground each frame", "metres");
  t.Field("_angularSpeed", &RadialMover::_angularSpeed)
      .Explain("how fast the drift's direction turns", "radians a second");
}

void RadialMover::OnFrame() {
  platform::Transform& transform = GetTransform();
  const platform::Vector3 position = transform.Position();
  // The step's direction is in radians while the wrap is at 360: the drift's own character.
  _posX = position.x + std::cos(_angle) * _rotRadius;
  _posZ = position.z + std::sin(_angle) * _rotRadius;
  transform.SetPosition({_posX, position.y, _posZ});
  // Only the turning follows elapsed time: at 2 radians a second, a frame of 0.5 s adds 1 radian.
  _angle += GetEngine().DeltaTime() * _angularSpeed;
  if (_angle >= 360) _angle = 0;
}
