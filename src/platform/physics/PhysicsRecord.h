#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/base/Math.h"
#include "platform/object/Handle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace platform {

class SceneObject;

enum class BodyMode { Static, Kinematic, Dynamic };

// One body: an object's rigid body (if any) with the box colliders of the same object.
struct PhysicsRecord {
  std::uint64_t id = 0;
  Handle<SceneObject> object;
  const SceneObject* key = nullptr;  // the object, as the world's index knows it
  std::size_t slot = 0;              // where it stands in the world's list
  Handle<RigidBody> body;
  std::vector<Handle<BoxCollider>> colliders;

  // The shape as built, and which collider each child box stands for.
  std::vector<float> shapeKey;
  std::vector<Handle<BoxCollider>> shapeColliders;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> bt;

  bool inWorld = false;
  BodyMode mode = BodyMode::Static;
  // Listed to be brought in line at the next step or query (its object moved, a component's
  // setting changed).
  bool dirty = false;
  // For a static or kinematic body: the transform's world version when its pose was last given to
  // the library.
  std::uint32_t poseVersion = 0;
  bool poseKnown = false;
  float appliedMass = -1;
  // The pose a dynamic body last wrote; a different transform means code moved it.
  bool written = false;
  Vector3 writtenPosition;
  Quaternion writtenRotation;

  bool Empty() const { return !body.IsSet() && colliders.empty(); }
};

}  // namespace platform
