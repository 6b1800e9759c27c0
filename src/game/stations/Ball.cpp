/*
 * Takes the ball through a press cycle: its animator squashes it, EnablePhysicality lets it drop
 * as a dynamic body, boosters may push it, and touching a floor ends the cycle. The body's
 * kinematic flag doubles as the state: kinematic means resting in the slot, dynamic means falling.
 */
#include "game/stations/Ball.h"

#include "game/stations/Floor.h"
#include "game/stations/SpeedBooster.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collision.h"

TF_REGISTER_COMPONENT(Ball);
TF_REGISTER_COMPONENT(Floor);
TF_REGISTER_COMPONENT(SpeedBooster);

void Ball::Describe(platform::TypeBuilder<Ball>& t) {
  t.Field("_onBallFell", &Ball::_onBallFell)
      .Explain("raised when the ball lands on a Floor and goes back to its slot");
  t.Field("_onFactoryPartDone", &Ball::_onFactoryPartDone)
      .Explain("raised after _onBallFell: the ball counts as a done part");
  t.Field("_forceBooster", &Ball::_forceBooster)
      .Explain("the impulse a SpeedBooster gives the ball, in world space", "kg metres a second");
  t.Operation("EnablePhysicality", &Ball::EnablePhysicality);
  t.Operation("SetPressAnimation", &Ball::SetPressAnimation);
}

void Ball::OnCreate() {
  _collider = Object().GetComponent<platform::BoxCollider>();
  _animator = Object().GetComponentInChildren<platform::Animator>(true);
  _rigidbody = Object().GetComponent<platform::RigidBody>();
}

void Ball::OnFirstFrame() {
  // The pose is kept relative to the parent, so the ball returns to its slot wherever the parent
  // stands by then.
  _origPos = GetTransform().LocalPosition();
  _origRot = GetTransform().LocalRotation();
}

void Ball::EnablePhysicality() {
  _rigidbody->SetKinematic(false);
}

void Ball::SetPressAnimation(bool play) {
  if (play) {
    _animator->SetSpeed(1);
    _animator->SetBool(HASH_PRESS, true);
  } else {
    // Frozen where it stands; the parameter keeps its value so playing resumes the squash.
    _animator->SetSpeed(0);
  }
}

void Ball::OnCollision(const platform::Collision& collision) {
  const platform::SceneObject& touched = collision.collider.Object();
  if (touched.GetComponent<SpeedBooster>())
    _rigidbody->AddForce(_forceBooster, platform::ForceMode::Impulse);
  // A floor contact while kinematic is ignored, so one fall raises the two events below once.
  if (!touched.GetComponent<Floor>() || _rigidbody->IsKinematic()) return;

  _rigidbody->SetKinematic(true);
  GetTransform().SetLocalPosition(_origPos);
  GetTransform().SetLocalRotation(_origRot);
  const platform::Vector3 size = _collider->Size();
  // Only the collider's height is forced to 2; width and depth keep their current values.
  _collider->SetSize({size.x, 2, size.z});
  _animator->SetBool(HASH_PRESS, false);
  // Raised last, so listeners find the ball already kinematic and back in its slot.
  _onBallFell->Raise();
  _onFactoryPartDone->Raise();
}

void Floor::OnCreate() {
  // A collider already on the object is kept with its size.
  if (!Object().GetComponent<platform::BoxCollider>())
    Object().AddComponent<platform::BoxCollider>();
}
