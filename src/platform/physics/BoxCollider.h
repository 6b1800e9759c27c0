#pragma once

#include "platform/base/Math.h"
#include "platform/data/TypeBuilderFwd.h"
#include "platform/object/Component.h"

namespace platform {

class PhysicsWorld;

// A box in its object's space, scaled with the object. Without a rigid body on the object it is
// static and follows its transform; with one it is part of that body's shape.
class BoxCollider : public Component {
 public:
  static void Describe(TypeBuilder<BoxCollider>& t);

  Vector3 Center() const { return center_; }
  Vector3 Size() const { return size_; }
  // The body's shape follows from the next step or query on.
  void SetSize(Vector3 size);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Vector3 center_{};
  Vector3 size_{1, 1, 1};
  Handle<PhysicsWorld> world_;
};

}  // namespace platform
