/*
 * Keeps a body's settings and velocities on the component and tells the physics world when a
 * setting changes. Creation adds the body to the world and keeps a handle to it, which later
 * setting changes and destruction go through. AddForce only alters the stored velocity and makes
 * no call to the world.
 */
#include "platform/physics/RigidBody.h"

#include "platform/data/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

TF_REGISTER_COMPONENT(RigidBody);

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
  t.Field("mass", &RigidBody::mass_)
      .Explain("the body's mass: AddForce changes its velocity by the impulse over it", "kg");
  t.Field("isKinematic", &RigidBody::isKinematic_)
      .Explain("moved only by its transform, never by forces, gravity or contacts");
  t.Field("useGravity", &RigidBody::useGravity_)
      .Explain("a dynamic body falls at 9.81 metres a second squared");
  t.Operation("SetKinematic", &RigidBody::SetKinematic);
  t.Operation("SetUseGravity", &RigidBody::SetUseGravity);
  t.Operation("AddForce", static_cast<void (RigidBody::*)(Vector3)>(&RigidBody::AddForce));
}

void RigidBody::SetKinematic(bool kinematic) {
  // Setting the mode the body already has must not wipe its velocities.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // A body that stops or starts being driven by its transform starts at rest.
  velocity_ = {};
  angularVelocity_ = {};
  // Told last, once the new mode and zero velocities are in place.
  SettingChanged();
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  SettingChanged();
}

void RigidBody::SettingChanged() {
  if (PhysicsWorld* world = world_.Get()) world->SettingChanged(Object());
}

void RigidBody::AddForce(Vector3 force) {
  AddForce(force, ForceMode::Impulse);
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic_) return;
  // A mass of zero or less counts as 0.0001, so the division is never by zero.
  const float mass = mass_ > 0 ? mass_ : 1e-4f;
  // With mass 2, an impulse of 6 adds 3; any other mode adds the force whole.
  velocity_ += mode == ForceMode::Impulse ? force / mass : force;
}

void RigidBody::OnCreate() {
  PhysicsWorld& world = PhysicsWorld::Of(GetEngine());
  world_ = Handle<PhysicsWorld>(&world);
  world.AddBody(*this);
}

void RigidBody::OnDestroy() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveBody(*this);
}

}  // namespace platform
