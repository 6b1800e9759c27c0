#include "platform/physics/RayTests.h"

#include <algorithm>
#include <utility>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsRecord.h"

namespace platform {

namespace {

// The library's ray test reports a box once the ray comes within 0.01 of it, not where it
// enters; a box the ray passes farther off than this is one it cannot report.
constexpr btScalar kRayReach = 0.05f;

// Where a line from `start`, `along` per unit of its parameter, enters the box of the given
// half extents about the origin, as a parameter from 0 (it starts inside) to `limit`; nothing
// when it misses the box within that.
template <class Scalar>
std::optional<Scalar> EntryAlong(const Scalar (&start)[3], const Scalar (&along)[3],
                                 const Scalar (&extent)[3], Scalar limit) {
  Scalar enter = 0;
  Scalar leave = limit;
  for (int axis = 0; axis < 3; ++axis) {
    if (along[axis] == 0) {
      if (start[axis] < -extent[axis] || start[axis] > extent[axis]) return std::nullopt;
      continue;
    }
    Scalar near = (-extent[axis] - start[axis]) / along[axis];
    Scalar far = (extent[axis] - start[axis]) / along[axis];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

// How far along the segment from `from` to `to` (0 to 1) it first comes within `reach` of the
// box of the given half extents about the origin (0 when it starts there); nothing when it
// stays farther off.
std::optional<btScalar> FirstNear(const btVector3& from, const btVector3& to, const btVector3& half,
                                  btScalar reach) {
  const btVector3 along = to - from;
  const btScalar start[] = {from[0], from[1], from[2]};
  const btScalar step[] = {along[0], along[1], along[2]};
  const btScalar extent[] = {half[0] + reach, half[1] + reach, half[2] + reach};
  return EntryAlong(start, step, extent, btScalar(1));
}

// How far along the unit `direction` from `from` a ray enters the box of the given half extents
}  // namespace

std::optional<float> EntryDistance(Vector3 from, Vector3 direction, Vector3 half, float reach) {
  const float start[] = {from.x, from.y, from.z};
  const float along[] = {direction.x, direction.y, direction.z};
  const float extent[] = {half.x, half.y, half.z};
  const auto enter = EntryAlong(start, along, extent, reach);
  if (!enter || !(*enter > 0)) return std::nullopt;
  return enter;
}

BoxesNearRay::BoxesNearRay(const btVector3& rayFrom, const btVector3& rayTo,
                           std::vector<RayCandidate>& out)
    : from(rayFrom), to(rayTo), candidates(out) {
  btVector3 direction = to - from;
  direction.normalize();
  for (int axis = 0; axis < 3; ++axis) {
    m_rayDirectionInverse[axis] =
        direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
    m_signs[axis] = m_rayDirectionInverse[axis] < 0 ? 1 : 0;
  }
  m_lambda_max = direction.dot(to - from);
}

bool BoxesNearRay::process(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* r = static_cast<const PhysicsRecord*>(object->getUserPointer());
  const SceneObject* so = r ? r->object.Get() : nullptr;
  if (!so || so->GetLayer() == Layer::IgnoreRaycast) return true;
  // A body's shape is its boxes under one compound, or empty when it has none enabled.
  if (!object->getCollisionShape()->isCompound()) return true;
  const auto* compound = static_cast<const btCompoundShape*>(object->getCollisionShape());
  const btTransform& pose = object->getWorldTransform();
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btTransform box = pose * compound->getChildTransform(i);
    const auto* shape = static_cast<const btBoxShape*>(compound->getChildShape(i));
    const auto bound = FirstNear(box.invXform(from), box.invXform(to),
                                 shape->getHalfExtentsWithMargin(), kRayReach);
    if (bound) candidates.push_back({object, r, i, order, *bound});
    ++order;
  }
  return true;
}

}  // namespace platform
