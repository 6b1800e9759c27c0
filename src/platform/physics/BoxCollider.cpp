#include "platform/physics/BoxCollider.h"

#include "platform/data/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

TF_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center_);
  t.Field("size", &BoxCollider::size_);
  t.Operation("SetSize", &BoxCollider::SetSize);
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  if (PhysicsWorld* world = world_.Get()) world->SettingChanged(Object());
}

void BoxCollider::OnCreate() {
  PhysicsWorld& world = PhysicsWorld::Of(GetEngine());
  world_ = Handle<PhysicsWorld>(&world);
  world.AddCollider(*this);
}

void BoxCollider::OnDestroy() {
  if (PhysicsWorld* world = world_.Get()) world->RemoveCollider(*this);
}

}  // namespace platform
