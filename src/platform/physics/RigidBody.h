#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"
#include "platform/physics/ForceMode.h"

namespace platform {

class PhysicsWorld;

// Lets the physics world move its object: with the box colliders of the same object it forms one
// body. A kinematic body follows its transform; a dynamic one is moved by gravity and contacts
// and writes its pose back to the transform.
class RigidBody : public Component {
 public:
  static void Describe(TypeBuilder<RigidBody>& t);

  float Mass() const { return mass_; }
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  Vector3 Velocity() const { return velocity_; }
  void SetVelocity(Vector3 v) { velocity_ = v; }
  Vector3 AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(Vector3 v) { angularVelocity_ = v; }
  // A world-space force, an impulse unless told otherwise; kinematic bodies ignore it. The
  // velocity changes at once; the next step moves the body with it.
  void AddForce(Vector3 force);
  void AddForce(Vector3 force, ForceMode mode);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void SettingChanged();

  float mass_ = 1;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  Vector3 velocity_{};
  Vector3 angularVelocity_{};
  Handle<PhysicsWorld> world_;
};

}  // namespace platform
