/*
 * On a collision with an object that has a Ball, pushes that ball's rigid body along this object's
 * forward axis; other contacts do nothing.
 */
#include "game/feedback/Repulser.h"

#include "game/stations/Ball.h"
#include "platform/data/TypeBuilder.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"

TF_REGISTER_COMPONENT(Repulser);

void Repulser::Describe(platform::TypeBuilder<Repulser>& t) {
  t.Field("_explosionForce", &Repulser::_explosionForce)
      .Explain("the impulse a touching Ball gets along the repulser's forward",
               "kg metres a second");
  t.Field("_explosionRadius", &Repulser::_explosionRadius)
      .Explain("kept for the data; play does not read it", "metres");
}

void Repulser::OnCollision(const platform::Collision& collision) {
  Ball* ball = collision.collider.Object().GetComponent<Ball>();
  if (!ball) return;
  // The direction comes from the repulser's own rotation, not from the contact point, so turning
  // the object aims the kick. As an impulse it is divided by mass, not scaled by frame time: 5
  // adds 2.5 metres a second to a 2 kg ball.
  ball->Rigidbody().AddForce(GetTransform().Forward() * _explosionForce->Value(),
                             platform::ForceMode::Impulse);
}
