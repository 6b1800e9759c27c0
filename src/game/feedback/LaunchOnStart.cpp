/*
 * Pushes the rigid body beside it once and then does nothing more.
 */
#include "game/feedback/LaunchOnStart.h"

#include "platform/object/SceneObject.h"
#include "platform/physics/RigidBody.h"

TF_REGISTER_COMPONENT(LaunchOnStart);

void LaunchOnStart::Describe(platform::TypeBuilder<LaunchOnStart>& t) {
  t.Field("_impulse", &LaunchOnStart::_impulse)
      .Explain("given once, in world space, to its object's RigidBody on its first frame",
               "kg metres a second");
}

void LaunchOnStart::OnFirstFrame() {
  // Without a RigidBody the launch is skipped. The speed gained depends on mass: an impulse of 6
  // gives 2 kg 3 metres a second.
  if (auto* body = Object().GetComponent<platform::RigidBody>())
    body->AddForce(_impulse, platform::ForceMode::Impulse);
}
