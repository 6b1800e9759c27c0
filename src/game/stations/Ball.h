#pragma once

#include "events/VoidEvent.h"
#include "platform/animation/Animator.h"
#include "platform/base/Math.h"
#include "platform/object/Component.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

// The press level's factory part. It squashes while pressed, falls when let go by the press,
// and when it lands on a floor it goes back to its slot, whole and at rest, and reports the part
// as done.
class Ball : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Ball>& t);

  // The animator's "Pressing" parameter.
  const int HASH_PRESS = platform::Animator::StringToHash("Pressing");

  platform::RigidBody& Rigidbody() const { return *_rigidbody; }

  void EnablePhysicality();
  void SetPressAnimation(bool play);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnCollision(const platform::Collision& collision) override;

 private:
  platform::Handle<Quorvel::Event::VoidEvent> _onBallFell;
  platform::Handle<Quorvel::Event::VoidEvent> _onFactoryPartDone;
  platform::Vector3 _forceBooster;
  platform::Handle<platform::RigidBody> _rigidbody;
  platform::Handle<platform::Animator> _animator;
  platform::Handle<platform::BoxCollider> _collider;
  platform::Vector3 _origPos;
  platform::Quaternion _origRot;
};
