#pragma once

#include <optional>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/base/Math.h"

namespace platform {

struct PhysicsRecord;

// One box a ray may hit: `order` is when the broadphase met it, `bound` the least fraction the
// library's test of it can give.
struct RayCandidate {
  const btCollisionObject* object;
  const PhysicsRecord* record;
  int child;
  int order;
  btScalar bound;
};

// How far along the unit `direction` from `from` a ray enters the box of the given half extents
// about the origin, within `reach`; nothing when it misses or starts inside.
std::optional<float> EntryDistance(Vector3 from, Vector3 direction, Vector3 half, float reach);

// The broadphase's walk along a ray, as the library's own ray test walks it, keeping every box
// the ray comes near. The library's test of each box is exact but costly, so Raycast only runs
// it on the boxes that can still be the nearest.
struct BoxesNearRay : btBroadphaseRayCallback {
  BoxesNearRay(const btVector3& rayFrom, const btVector3& rayTo, std::vector<RayCandidate>& out);
  bool process(const btBroadphaseProxy* proxy) override;

  btVector3 from, to;
  std::vector<RayCandidate>& candidates;
  int order = 0;
};

}  // namespace platform
