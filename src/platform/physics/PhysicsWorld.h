#pragma once

#include <memory>
#include <optional>

#include "platform/base/Math.h"
#include "platform/core/Engine.h"
#include "platform/object/Handle.h"
#include "platform/physics/PhysicsAllocator.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class BoxCollider;
class RigidBody;
class SceneObject;
struct Collision;

// The physics library's collision set-up (its algorithms and their pools). Costly to make, and
// its pools are handed back whole as each world goes, so one serves every world a thread makes one
// after another (a simulation worker's runs); it must outlive them and be used on one thread at a
// time.
class PhysicsConfiguration {
 public:
  PhysicsConfiguration();
  ~PhysicsConfiguration();
  PhysicsConfiguration(const PhysicsConfiguration&) = delete;
  PhysicsConfiguration& operator=(const PhysicsConfiguration&) = delete;

 private:
  friend class PhysicsWorld;
  struct Impl;
  std::unique_ptr<PhysicsConfiguration> own_;
  std::unique_ptr<Impl> impl_;
};

// The engine's physics: bodies made of an object's rigid body and box colliders, stepped in
// fixed steps of game time (so a time scale of 0 freezes it), with collision-enter calls after
// each step and raycasts against where the colliders' transforms are now. Deterministic: the same
// calls in the same order give the same motion.
class PhysicsWorld : public FrameSystem, public Tracked {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;
  // Ten seconds of catch-up in one frame at most: the longest headless frame.
  static constexpr int kMaxStepsPerFrame = 600;

  // Of `engine`'s scenes, on `shared` (it must outlive the world), or on a configuration of the
  // world's own.
  explicit PhysicsWorld(const Engine& engine, PhysicsConfiguration* shared = nullptr);
  ~PhysicsWorld() override;

  // The engine's world; throws when the engine runs without physics.
  static PhysicsWorld& Of(Engine& engine);

  void Step(float deltaTime) override;

  // The nearest collider along the ray within maxDistance, skipping objects on the
  // IgnoreRaycast layer.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e6f);

  // The height of the highest collider surface straight below `point` within maxDrop, skipping
  // objects on the IgnoreRaycast layer and boxes the point is inside. Worked out exactly from the
  // colliders' transforms as they are now, without bringing the library up to date or running
  // its ray test, which makes it many times cheaper than Raycast: for what only has to look
  // right every frame, such as a shadow. Raycast's answer, which play relies on, is the
  // library's, a hair off the exact one (it counts a ray that passes within 0.01 of a box).
  std::optional<float> SurfaceBelow(Vector3 point, float maxDrop = 1e6f) const;

  // Called by the components as they come and go.
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(BoxCollider& collider);
  // A setting of the object's rigid body or colliders changed: its body is brought in line at
  // the next step or query.
  void SettingChanged(const SceneObject& object);
  void RemoveCollider(BoxCollider& collider);

 private:
  struct Impl;
  void FixedStep();
  // Collision-enter calls to the enabled components of one side.
  static void DeliverTo(SceneObject& to, const Collision& collision);

  std::unique_ptr<PhysicsConfiguration> own_;
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
  float accumulated_ = 0;
};

}  // namespace platform
