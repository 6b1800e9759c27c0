/*
 * Keeps a box known to the physics world from creation to destruction, and reports a new size so
 * that the next sync can rebuild the shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

TF_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center_)
      .Explain("the box's centre in the object's own space", "metres before the object's scale");
  t.Field("size", &BoxCollider::size_)
      .Explain("the box's size along each axis", "metres before the object's scale");
  t.Operation("SetSize", &BoxCollider::SetSize);
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  if (PhysicsWorld* world = world_.Get()) world->SettingChanged(Object());
}

void BoxCollider::OnCreate() {
  // Throws std::logic_error when the engine runs no physics world; world_ then stays empty, and
  // OnDestroy has nothing to remove.
  PhysicsWorld& world = PhysicsWorld::Of(GetEngine());
  world_ = Handle<PhysicsWorld>(&world);
  world.AddCollider(*this);
}

void BoxCollider::OnDestroy() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveCollider(*this);
}

}  // namespace platform
