#pragma once

#include "platform/base/Math.h"
#include "platform/object/Handle.h"

namespace platform {

class BoxCollider;
class Transform;

// The nearest collider a ray met: the collider, the transform of the body it belongs to (its
// own object's when it has no rigid body), where and how far along the ray.
struct RaycastHit {
  Handle<BoxCollider> collider;
  Handle<Transform> transform;
  Vector3 point;
  float distance = 0;
};

}  // namespace platform
